#!/usr/bin/env bash
# Runs a Windows test program in a fresh copy of the template prefix:
#   run-in-prefix.sh <program.exe> [arguments...]
# VL_PREFIX_ROOT names the folder holding the template; VL_APP, when set, is
# installed as C:\Vesperlock\Vesperlock.exe first. The copy is removed when
# the program passes and kept for a look when it fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

exe=${1:?usage: run-in-prefix.sh <program.exe> [arguments...]}
shift
root=${VL_PREFIX_ROOT:?VL_PREFIX_ROOT is not set}
name=$(basename "$exe" .exe)
prefix=$(new_prefix "$root" "$name") || exit 1
export WINEPREFIX="$prefix" HOME="$prefix/home"

if [ -n "${VL_APP:-}" ]; then
  mkdir -p "$prefix/drive_c/Vesperlock"
  cp "$VL_APP" "$prefix/drive_c/Vesperlock/Vesperlock.exe"
fi
run_test_program "$prefix" "$exe" "$@"
