#!/usr/bin/env bash
# Runs a Windows test program in a fresh copy of the template prefix, after
# creating Unix symbolic links inside its C: drive (Wine cannot create links
# from a Windows program; it lists a link to a folder as 0x410):
#   run-with-links.sh <program.exe> [LINK=TARGET ...]
# LINK is a path under drive_c ("vltests/links/temp/escape"), or a drive
# letter of the prefix ("dosdevices/e:", a drive whose root is TARGET while
# TARGET exists), TARGET the text of the link, relative to the link's folder
# ("../outside"). VL_PREFIX_ROOT
# names the folder holding the template. The copy is removed when the program
# passes and kept for a look when it fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

exe=${1:?usage: run-with-links.sh <program.exe> [LINK=TARGET ...]}
shift
root=${VL_PREFIX_ROOT:?VL_PREFIX_ROOT is not set}
name=$(basename "$exe" .exe)
prefix=$(new_prefix "$root" "$name") || exit 1
export WINEPREFIX="$prefix" HOME="$prefix/home"

for pair in "$@"; do
  link=${pair%%=*}
  target=${pair#*=}
  base="$prefix/drive_c"
  case "$link" in
    dosdevices/[a-y]:) base="$prefix" ;;
    dosdevices/*) echo "refusing a drive link other than a: to y:: $link" >&2; exit 1 ;;
  esac
  # A link may only lead to another place inside the prefix's C: drive.
  resolved=$(realpath -m "$base/$(dirname "$link")/$target")
  case "$target:$resolved" in
    /*) echo "refusing an absolute link target: $target" >&2; exit 1 ;;
    *:"$prefix/drive_c/"*) ;;
    *) echo "refusing a link that leaves drive_c: $pair" >&2; exit 1 ;;
  esac
  mkdir -p "$base/$(dirname "$link")"
  ln -s "$target" "$base/$link" || exit 1
done

run_test_program "$prefix" "$exe"
