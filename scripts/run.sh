#!/usr/bin/env bash
# Sets up and builds (see setup.sh), prepares a Wine prefix of its own under
# build/run and starts Vesperlock in Wine's virtual desktop. Without a
# display it runs on Xvfb, saves a screenshot and says where.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"

. "$top/tests/wine/common.sh"
root="$top/build/run"
if [ ! -d "$root/template/drive_c" ]; then
  echo "preparing the Wine prefix (about 30 seconds)"
  "$top/tests/wine/make-template.sh" "$root"
fi
export WINEPREFIX="$root/template" HOME="$root/home"
seal_prefix "$WINEPREFIX"
mkdir -p "$WINEPREFIX/drive_c/Vesperlock"
app_dir=$(wine_build_dir "$top")
if ! host_runs_32bit; then
  echo "NOTE: this host cannot start 32-bit programs; running the 64-bit build of the same sources ($app_dir)."
fi
cp "$app_dir/Vesperlock.exe" "$WINEPREFIX/drive_c/Vesperlock/Vesperlock.exe"
# The help file beside the program, as the installer puts it.
[ -f "$app_dir/Vesperlock.chm" ] && cp "$app_dir/Vesperlock.chm" "$WINEPREFIX/drive_c/Vesperlock/"
cd "$WINEPREFIX/drive_c/Vesperlock"

if [ -n "${DISPLAY:-}" ]; then
  echo "Vesperlock runs in the Wine desktop window; its icon is at the right end of the taskbar."
  exec wine 'C:\Vesperlock\Vesperlock.exe'
fi

ensure_display
trap 'wineserver -k 2>/dev/null; stop_display' EXIT
wine 'C:\Vesperlock\Vesperlock.exe' >/dev/null 2>&1 &
sleep 8
shot="$root/screenshot.png"
import -window root "$shot"
echo "No display: Vesperlock ran on Xvfb ($DISPLAY). Screenshot of its desktop: $shot"
