#!/usr/bin/env bash
# seal_prefix on a made-up prefix under a scratch folder (no Wine needed):
# every link on the c: drive that leads out of the prefix, however deep,
# becomes a plain folder, links that stay inside are kept, the z: drive goes,
# and a prefix whose outward link cannot be replaced is refused.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vl-seal.XXXXXX")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$scratch/prefix"
home="$prefix/drive_c/users/root"
outside="$scratch/host-home"
mkdir -p "$prefix/dosdevices" "$home/AppData/Roaming/Microsoft/Windows" "$home/Documents/tempdocs" "$outside"
echo host >"$outside/host-file"
ln -s ../drive_c "$prefix/dosdevices/c:"
ln -s / "$prefix/dosdevices/z:"
ln -s "$outside" "$home/Desktop"                                              # as wineboot makes it
ln -s "$outside" "$home/AppData/Roaming/Microsoft/Windows/Templates"          # six levels down
ln -s ../../../../../../../../host-home "$home/AppData/Roaming/Microsoft/Windows/Rel"  # relative, out
ln -s ../../../../dosdevices/c:/../.. "$home/Documents/viaDrive"              # out through the c: drive
ln -s Documents/tempdocs "$home/Temp"                                         # a test's own link, inside
mkdir -p "$prefix/drive_c/vlwork"
ln -s ../../vlwork "$home/Work"                                                # inside, out of the profiles
ln -s "$outside" "$prefix/drive_c/vlwork/out"                                  # reached as C:\users\root\Work\out
seal_prefix "$prefix" || fail "seal_prefix refused a prefix it can seal"

[ ! -e "$prefix/dosdevices/z:" ] && [ ! -L "$prefix/dosdevices/z:" ] || fail "z: is left"
for folder in Desktop AppData/Roaming/Microsoft/Windows/Templates AppData/Roaming/Microsoft/Windows/Rel \
              Documents/viaDrive; do
  [ -d "$home/$folder" ] && [ ! -L "$home/$folder" ] || fail "$folder is not a plain folder"
done
[ -d "$prefix/drive_c/vlwork/out" ] && [ ! -L "$prefix/drive_c/vlwork/out" ] ||
  fail "a link out of the prefix, reached from the profile through a link inside, is left"
[ -L "$home/Temp" ] && [ -L "$home/Work" ] || fail "a link inside the prefix was removed"
[ -f "$outside/host-file" ] || fail "a file outside the prefix was touched"

# A link that cannot be replaced (its folder may not be written) fails the run.
ln -s "$outside" "$home/Documents/tempdocs/out"
chmod a-w "$home/Documents/tempdocs"
if [ "$(id -u)" -ne 0 ]; then
  if seal_prefix "$prefix" 2>/dev/null; then fail "a prefix with a link out of it was accepted"; fi
fi
chmod u+w "$home/Documents/tempdocs"
echo PASS
