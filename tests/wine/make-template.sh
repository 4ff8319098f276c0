#!/usr/bin/env bash
# Creates the template Wine prefix that every test copies: 64-bit, with a
# 1024x768 virtual desktop, no z: drive and no links into the host's home.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

root=${1:?usage: make-template.sh <prefix-root>}
prefix="$root/template"
rm -rf "$prefix" "$root/runs"
mkdir -p "$prefix" "$root/home"
export WINEPREFIX="$prefix" WINEARCH=win64 HOME="$root/home"

wineboot -i >/dev/null 2>&1
wineserver -w
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
wineserver -w
seal_prefix "$prefix"
echo "template prefix ready: $prefix"
