#!/usr/bin/env bash
# Runs the whole benchmark (file half, then registry half) in a throw-away
# Wine prefix:
#   bench/run-bench.sh <build dir>    (the i686 build holding bench/vesperlock_bench.exe)
# The prefix is copied from a template under <build dir>/bench-wine (made on
# first use), has its z: drive removed, and is deleted afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_dir="$here/../tests/wine"
. "$wine_dir/common.sh"

build=$(cd "${1:?usage: run-bench.sh <build dir>}" && pwd)
exe="$build/bench/vesperlock_bench.exe"
[ -f "$exe" ] || { echo "no $exe: build the vesperlock_bench target first" >&2; exit 1; }
root="$build/bench-wine"
[ -d "$root/template" ] || "$wine_dir/make-template.sh" "$root" >/dev/null
prefix=$(new_prefix "$root" vesperlock_bench)
export WINEPREFIX="$prefix" HOME="$root/home"
mkdir -p "$prefix/drive_c/vlbench"
cp "$exe" "$prefix/drive_c/vlbench/"

ensure_display
cd "$prefix/drive_c/vlbench"
set +e
/usr/bin/time -f "whole run: process peak resident set %M KB (host view, Wine included)" \
  wine 'C:\vlbench\vesperlock_bench.exe'
rc=$?
set -e
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
stop_display
rm -rf "$prefix"
exit "$rc"
