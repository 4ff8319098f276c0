#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then runs every test: the native tests
# of the pure logic, the Windows tests under Wine and the end-to-end tests,
# on a private Xvfb display. Exits non-zero when anything fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"

. "$top/tests/wine/common.sh"
tests_dir=$(wine_build_dir "$top")
if ! host_runs_32bit; then
  echo "NOTE: this host cannot start 32-bit programs, so the Windows tests run the 64-bit build" \
       "of the same sources ($tests_dir); what needs a 32-bit process (WOW64) is skipped, and the installer is tested as a 64-bit installer."
fi
unset DISPLAY
ensure_display
# Whatever way the run ends, its display and Wine servers end with it. ctest
# runs in a process group of its own, so that a signal to this script ends
# ctest and every test it started before the Wine servers and the display go.
ctest_pid=
trap 'set +e
  [ -n "$ctest_pid" ] && { kill -TERM -- -"$ctest_pid" 2>/dev/null; wait "$ctest_pid" 2>/dev/null; }
  end_wineservers_under "$tests_dir"; stop_display' EXIT
cd "$tests_dir"
# Two tests a core: the Windows tests and the end-to-end scripts spend much
# of their time waiting on Wine and the windows, each on a display and in a
# prefix of its own.
jobs=$((2 * $(nproc 2>/dev/null || echo 2)))
setsid ctest --output-on-failure -j "$jobs" &
ctest_pid=$!
rc=0
wait "$ctest_pid" || rc=$?
exit "$rc"
