#!/usr/bin/env bash
# Details on a screen set to 144 dots per inch, as a user who chose larger
# text has it: the list's text as large as the setting asks, a long path
# shortened in its middle, the sizes in view; screenshots to look at beside
# those of e2e_details at 96.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
app=${1:?usage: details_dpi.sh <Vesperlock.exe> <winlook.exe> [dpi]}
dpi=${3:-144}
e2e_setup "details_$dpi" "$app"
install_winlook "${2:?usage: details_dpi.sh <Vesperlock.exe> <winlook.exe> [dpi]}"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  fail "could not set LogPixels"
wineserver -w  # the setting is read when the prefix's desktop starts

temp="$PREFIX/drive_c/users/$(prefix_user)/Temp"
for f in chunk10 chunk2 Chunk1; do seed_file "$temp/cache/$f"; done
seed_file "$temp/an-installer-package-cache-with-a-long-name/another-rather-long-folder-name/the-file-at-the-end.tmp"
for i in $(seq 1 12); do seed_file "$temp/f$i.tmp"; done

mark_wizard_seen
app_start_in_tray
menu_pick 4
wait_for 10 shown TForm2a || fail "Clean did not show the cleaner window"
cleaner_rect
await_analysis "Clean"
click_details 1
wait_for 10 shown TForm2b || fail "no item list"
wait_for 10 test -n "$(look memo)" || fail "the item list is empty"
read -r _ y0 < <(look line 0)
read -r _ y1 < <(look line 1)
echo "a line of the list is $((y1 - y0)) pixels high at $dpi dpi"
look memo | grep -qF 'another-rather-long-folder-name\the-file-at-the-end.tmp' || fail "the long path is not whole"
still_shot "01-details-$dpi"
echo "PASS: screenshots in $SHOTS"
