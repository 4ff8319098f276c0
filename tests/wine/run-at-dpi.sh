#!/usr/bin/env bash
# Runs a Windows test program in a fresh copy of the template prefix whose
# screen is set to the given dots per inch, as a user who chose larger text
# has it (the LogPixels value of the prefix's own user):
#   run-at-dpi.sh <dpi> <program.exe> [arguments...]
# The program finds the setting in VL_TEST_DPI. With VL_TEST_FACE=tahoma the
# prefix has no "Segoe UI" (the template's stand-in is taken out), so the
# windows write in the system's message font, Tahoma, as on XP; with
# VL_TEST_FACE=segoe (or unset) the template's stand-in stays. The program
# finds the face in VL_TEST_FACE too. VL_PREFIX_ROOT names the folder
# holding the template. The copy is removed when the program passes and kept
# for a look when it fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

dpi=${1:?usage: run-at-dpi.sh <dpi> <program.exe> [arguments...]}
exe=${2:?usage: run-at-dpi.sh <dpi> <program.exe> [arguments...]}
shift 2
case "$dpi" in
  '' | *[!0-9]*) echo "not a number of dots per inch: $dpi" >&2; exit 1 ;;
esac
root=${VL_PREFIX_ROOT:?VL_PREFIX_ROOT is not set}
name=$(basename "$exe" .exe)
prefix=$(new_prefix "$root" "$name-$dpi") || exit 1
export WINEPREFIX="$prefix" HOME="$prefix/home"

if ! wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1; then
  echo "could not set LogPixels in $prefix" >&2
  end_prefix "$prefix" 1
  exit 1
fi
case "${VL_TEST_FACE:-segoe}" in
  segoe) ;;
  tahoma)
    if ! wine reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /f >/dev/null 2>&1; then
      echo "could not take Segoe UI's stand-in out of $prefix" >&2
      end_prefix "$prefix" 1
      exit 1
    fi ;;
  *) echo "no such face to measure with: $VL_TEST_FACE" >&2; end_prefix "$prefix" 1; exit 1 ;;
esac
# The settings were written by a Wine server of the caller's display; the
# program runs on a display of its own, so that server ends first.
wineserver -w
export VL_TEST_DPI=$dpi VL_TEST_FACE=${VL_TEST_FACE:-segoe}
run_test_program "$prefix" "$exe" "$@"
