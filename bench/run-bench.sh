#!/usr/bin/env bash
# Runs the benchmark in a throw-away Wine prefix:
#   bench/run-bench.sh <build dir> [program...]
# <build dir> is the i686 build; the programs are vesperlock_bench (file half,
# then registry half) and bench_million (the million-file scan, in a process
# of its own) unless named, e.g. bench_registry. The size of the release
# program is printed first. VL_WINE names another Wine loader (for a 64-bit
# build of the benchmark on a machine that cannot run 32-bit code:
# VL_WINE=/usr/lib/wine/wine64, with a template made by wine64 wineboot).
# The prefix is copied from a template under <build dir>/bench-wine (made on
# first use), has its z: drive removed, and is deleted afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_dir="$here/../tests/wine"
. "$wine_dir/common.sh"

build=$(cd "${1:?usage: run-bench.sh <build dir> [program...]}" && pwd)
shift
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(vesperlock_bench bench_million)
for program in "${programs[@]}"; do
  [ -f "$build/bench/$program.exe" ] || { echo "no $build/bench/$program.exe: build the $program target first" >&2; exit 1; }
done

release_exe="$build/release/stage/Vesperlock.exe"
[ -f "$release_exe" ] || release_exe="$build/Vesperlock.exe"
[ -f "$release_exe" ] && echo "program size: $(stat -c %s "$release_exe") bytes ($release_exe; target <= 1,048,576)"

root="$build/bench-wine"
[ -d "$root/template" ] || "$wine_dir/make-template.sh" "$root" >/dev/null
prefix=$(new_prefix "$root" bench)
export WINEPREFIX="$prefix" HOME="$root/home"
mkdir -p "$prefix/drive_c/vlbench"

ensure_display
cd "$prefix/drive_c/vlbench"
set +e
rc=0
for program in "${programs[@]}"; do
  cp "$build/bench/$program.exe" "$prefix/drive_c/vlbench/"
  timer=()
  [ -x /usr/bin/time ] && timer=(/usr/bin/time -f "$program: process peak resident set %M KB (host view, Wine included)")
  "${timer[@]}" "${VL_WINE:-wine}" "C:\\vlbench\\$program.exe" || rc=$?
done
set -e
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
stop_display
rm -rf "$prefix"
exit "$rc"
