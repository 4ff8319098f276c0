#!/usr/bin/env bash
# Creates the template Wine prefix that every test copies: 64-bit, with a
# 1024x768 virtual desktop, no z: drive, no links into the host's home, and
# the fonts the tests measure with (see "Fonts" in tests/README.md).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

root=${1:?usage: make-template.sh <prefix-root>}
prefix="$root/template"
rm -rf "$prefix" "$root/runs"
mkdir -p "$prefix" "$root/home"
export WINEPREFIX="$prefix" WINEARCH=win64 HOME="$root/home"

# The faces the windows ask for are pinned, so that every machine measures
# the same glyphs whatever else it has installed: Tahoma (Wine's own, from
# fonts-wine) is the system's message font, and "Segoe UI" is DejaVu Sans
# (fonts-dejavu-core), a face at least as wide. The files go into the
# prefix's own Fonts folder, where Wine always looks; where Wine's build
# looks for its own fonts differs between packagings.
fonts=(/usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf
       /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
for font in "${fonts[@]}"; do
  [ -f "$font" ] || { echo "missing $font: run scripts/setup.sh (fonts-wine, fonts-dejavu-core)" >&2; exit 1; }
done

wineboot -i >/dev/null 2>&1
wineserver -w
cp "${fonts[@]}" "$prefix/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /d 'DejaVu Sans' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
wineserver -w
seal_prefix "$prefix"
echo "template prefix ready: $prefix"
