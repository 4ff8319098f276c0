#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then runs every test: the native tests
# of the pure logic, the Windows tests under Wine and the end-to-end tests,
# on a private Xvfb display. Exits non-zero when anything fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"

. "$top/tests/wine/common.sh"
unset DISPLAY
ensure_display
trap stop_display EXIT

cd "$top/build/win32"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
