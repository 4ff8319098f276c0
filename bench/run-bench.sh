#!/usr/bin/env bash
# Runs the benchmark in a throw-away Wine prefix:
#   bench/run-bench.sh <build dir> [program...]
# <build dir> is the i686 build; the programs are vesperlock_bench (file half,
# then registry half) and bench_million (the million-file scan, in a process
# of its own) unless named, e.g. bench_registry. The size of the release
# program is printed first. On a machine that cannot run 32-bit code, give it
# a 64-bit build of the benchmark: common.sh then runs Wine's 64-bit side.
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
# What adds most to it, by object file or library, from the link map.
if [ -f "$build/Vesperlock.map" ] && command -v python3 >/dev/null; then
  echo "largest contributors (bytes in the file, from $build/Vesperlock.map):"
  python3 "$here/size-map.py" "$build/Vesperlock.map" --top 3 || true
fi

root="$build/bench-wine"
[ -d "$root/template" ] || "$wine_dir/make-template.sh" "$root" >/dev/null
prefix=$(new_prefix "$root" bench)
export WINEPREFIX="$prefix" HOME="$root/home"
mkdir -p "$prefix/drive_c/vlbench"

ensure_display
# However the run ends, it leaves no display, Wine server or prefix behind:
# the prefix holds only the benchmark's own data, so it goes even after a failure.
trap 'set +e; end_prefix "$prefix" 0' EXIT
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
  "${timer[@]}" wine "C:\\vlbench\\$program.exe" ${VL_BENCH_ONLY:-} || rc=$?
done
set -e
exit "$rc"
