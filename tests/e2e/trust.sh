#!/usr/bin/env bash
# A temporary folder that is really a drive root, the profile, the Windows
# folder or Program Files (under its 8.3 name) is never cleaned: for each such
# TEMP, files planted there survive Clean -> Remove, while the normal
# temporary folders beside them are still cleaned. Read-backs of the planted
# files and a screenshot after each removal.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
app=${1:?usage: trust.sh <Vesperlock.exe> <winlook.exe>}
e2e_setup trust "$app"
install_winlook "${2:?usage: trust.sh <Vesperlock.exe> <winlook.exe>}"

user=$(prefix_user)
home="$PREFIX/drive_c/users/$user"
# The 8.3 name as the file system gives it ("dir /x" lists it before the long name).
pf_short='C:\'$( (cd "$PREFIX/drive_c" && wine cmd /c 'dir /x C:\') 2>/dev/null | tr -d '\r' |
  awk '/<DIR>/ && / Program Files$/ {print $(NF - 2)}')
echo "8.3 spelling of C:\\Program Files: $pf_short"
case "$pf_short" in *'~'*) ;; *) fail "no 8.3 name for C:\\Program Files ($pf_short)";; esac

planted=("$PREFIX/drive_c/planted-root.txt" "$home/planted-profile.txt" "$home/Documents/planted-doc.txt"
         "$home/Desktop/planted-desk.txt" "$PREFIX/drive_c/windows/planted-win.txt"
         "$PREFIX/drive_c/Program Files/planted-pf.txt" "$PREFIX/drive_c/Program Files (x86)/planted-pf86.txt"
         "$home/AppData/Roaming/planted-appdata.txt")
normal=("$home/AppData/Local/Temp/junk.tmp" "$PREFIX/drive_c/windows/Temp/junk.log")

mark_wizard_seen
n=0
for temp in 'C:\' 'C:' "C:\\users\\$user" 'C:\windows' "$pf_short"; do
  n=$((n + 1))
  for f in "${planted[@]}" "${normal[@]}"; do seed_file "$f"; done
  wine reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d "$temp" /f >/dev/null 2>&1
  app_start_in_tray
  menu_pick 4  # Clean
  wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window (TEMP=$temp)"
  await_analysis "Clean (TEMP=$temp)"
  cleaner_rect
  click_main_button  # Remove
  await_removal "Remove (TEMP=$temp)"
  still_shot "0$n-after-removal"
  echo "TEMP=$temp: read-back after Remove"
  for f in "${planted[@]}"; do
    if [ -e "$f" ]; then echo "    kept     ${f#"$PREFIX/"}"; else fail "TEMP=$temp: planted file removed: $f"; fi
  done
  for f in "${normal[@]}"; do
    if [ -e "$f" ]; then fail "TEMP=$temp: the normal temporary folder was not cleaned: $f"; else echo "    cleaned  ${f#"$PREFIX/"}"; fi
  done
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
done
echo "PASS: screenshots in $SHOTS"
