#!/usr/bin/env bash
# Runs the benchmark in a throw-away Wine prefix:
#   bench/run-bench.sh <build dir> [program]
# <build dir> is the i686 build; the program is vesperlock_bench (the whole
# benchmark: file half, then registry half) unless named, e.g. bench_registry.
# The prefix is copied from a template under <build dir>/bench-wine (made on
# first use), has its z: drive removed, and is deleted afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_dir="$here/../tests/wine"
. "$wine_dir/common.sh"

build=$(cd "${1:?usage: run-bench.sh <build dir> [program]}" && pwd)
program=${2:-vesperlock_bench}
exe="$build/bench/$program.exe"
[ -f "$exe" ] || { echo "no $exe: build the $program target first" >&2; exit 1; }
root="$build/bench-wine"
[ -d "$root/template" ] || "$wine_dir/make-template.sh" "$root" >/dev/null
prefix=$(new_prefix "$root" "$program")
export WINEPREFIX="$prefix" HOME="$root/home"
mkdir -p "$prefix/drive_c/vlbench"
cp "$exe" "$prefix/drive_c/vlbench/"

ensure_display
cd "$prefix/drive_c/vlbench"
set +e
timer=()
[ -x /usr/bin/time ] && timer=(/usr/bin/time -f "$program: process peak resident set %M KB (host view, Wine included)")
"${timer[@]}" wine "C:\\vlbench\\$program.exe"
rc=$?
set -e
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
stop_display
rm -rf "$prefix"
exit "$rc"
