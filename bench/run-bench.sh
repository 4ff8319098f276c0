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
# An interrupted run leaves no display, Wine server or prefix behind.
trap 'wineserver -k 2>/dev/null; stop_display; rm -rf "$prefix"' EXIT
cd "$prefix/drive_c/vlbench"
set +e
rc=0
# The million files of bench_million, made on the host side: the same empty
# files in the same folders, in a minute instead of the half hour that a
# million CreateFileW calls take under Wine on a loaded machine.
if [[ " ${programs[*]} " == *" bench_million "* ]]; then
  python3 - "$prefix/drive_c/vlbench/million" <<'PY'
import os, sys
root = sys.argv[1]
for folder in range(1000):
    path = os.path.join(root, "d%d" % (folder // 100), "cache%d" % (folder % 100))
    os.makedirs(path, exist_ok=True)
    for file in range(1000):
        serial = folder * 1000 + file
        open(os.path.join(path, "t%d%s" % (serial, ".tmp" if file % 3 == 0 else ".log")), "wb").close()
PY
fi
for program in "${programs[@]}"; do
  cp "$build/bench/$program.exe" "$prefix/drive_c/vlbench/"
  timer=()
  [ -x /usr/bin/time ] && timer=(/usr/bin/time -f "$program: process peak resident set %M KB (host view, Wine included)")
  "${timer[@]}" "${VL_WINE:-wine}" "C:\\vlbench\\$program.exe" || rc=$?
done
set -e
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
exit "$rc"
