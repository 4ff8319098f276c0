#!/usr/bin/env bash
# Runs the registry half of the benchmark in a throw-away Wine prefix:
#   bench/run-bench-registry.sh <build dir>    (the i686 build holding bench/bench_registry.exe)
# The prefix is made from a fresh template under <build dir>/bench-wine, with
# its z: drive removed, and deleted afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_dir="$here/../tests/wine"
. "$wine_dir/common.sh"

build=$(cd "${1:?usage: run-bench-registry.sh <build dir>}" && pwd)
exe="$build/bench/bench_registry.exe"
[ -f "$exe" ] || { echo "no $exe: build the bench_registry target first" >&2; exit 1; }
root="$build/bench-wine"
[ -d "$root/template" ] || "$wine_dir/make-template.sh" "$root" >/dev/null
prefix=$(new_prefix "$root" bench_registry)
export WINEPREFIX="$prefix" HOME="$root/home"
mkdir -p "$prefix/drive_c/vlbench"
cp "$exe" "$prefix/drive_c/vlbench/"

ensure_display
cd "$prefix/drive_c/vlbench"
set +e
/usr/bin/time -f "registry: process peak resident set %M KB (host view, Wine included)" \
  wine 'C:\vlbench\bench_registry.exe'
rc=$?
set -e
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
stop_display
rm -rf "$prefix"
exit "$rc"
