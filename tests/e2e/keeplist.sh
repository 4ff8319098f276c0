#!/usr/bin/env bash
# The keep list from the tray menu, as a user meets it: "Keep list…" opens
# the window with the stored entries, folders first; the menu cannot open a
# second one meanwhile; Delete removes the selected entry and "Remove entry"
# the next, each exactly that value of the registry; the last one gone, the
# window says the list is empty and greys "Remove entry"; Esc closes it.
# Screenshots of the list, of a removal and of the empty state.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
usage="usage: keeplist.sh <Vesperlock.exe> <winlook.exe>"
e2e_setup keeplist "${1:?$usage}"
install_winlook "${2:?$usage}"

KEEP='HKCU\Software\Orrinvale\Vesperlock\Keep'
home="C:\\users\\$(prefix_user)"
folder="$home\\Temp\\keep"
file="$home\\AppData\\Local\\Tool\\settings-cache.dat"
value='HKEY_CURRENT_USER\SOFTWARE\Tool\Recent\Last'
keep() { wine reg add "$KEEP" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1 || fail "could not store $1"; }
kept() { string_of "$KEEP" "$1" >/dev/null; }
lines() { look lines VesperlockKeepList; }
keep_list_rect() { read -r LEFT TOP _ _ < <(look rect VesperlockKeepList) || fail "no keep-list window"; }

mark_wizard_seen
keep "$value" Value
keep "$file" File
keep "$folder" Folder
app_start_in_tray

# 1. The tray menu's "Keep list…" opens the window with the entries, folders
# first, the first one selected.
menu_pick KeepList
wait_for 15 shown VesperlockKeepList || fail "the tray menu's Keep list did not open the keep-list window"
expect "caption" "$(look text VesperlockKeepList)" "Keep list"
expect "lines" "$(lines)" "$(printf '*Folder\t%s\nFile\t%s\nValue\t%s' "$folder" "$file" "$value")"
read_out=$(look read VesperlockKeepList)
echo "read aloud: $read_out"
grep -qx '\*Keep list, list' <<<"$read_out" || fail "the list does not hold the focus as a list: $read_out"
grep -qx 'Remove entry, button' <<<"$read_out" || fail "no Remove entry button read out: $read_out"
still_shot 01-keep-list

# 2. A second "Keep list…" while it is shown opens no second window.
menu_pick KeepList
sleep 2  # a second window would have come by now: nothing to wait for
expect "keep-list windows" "$(look count VesperlockKeepList)" 1

# 3. Down, then Delete: the file entry goes, from the list and the registry.
keep_list_rect
click_at $((LEFT + 250)) $((TOP + 12))  # its title band gives it the keyboard
xdotool key --delay 150 Down Delete
after_delete=$(printf 'Folder\t%s\n*Value\t%s' "$folder" "$value")
lines_are() { [ "$(lines)" = "$1" ]; }
wait_for 10 lines_are "$after_delete" || true
expect "lines after Delete" "$(lines)" "$after_delete"
kept "$file" && fail "Delete left the file's entry in the registry"
kept "$folder" && kept "$value" || fail "Delete removed another entry too"
still_shot 02-after-delete

# 4. "Remove entry" twice: the list is empty, the window says so and greys the button.
click_at $((LEFT + 196)) $((TOP + 355))
click_at $((LEFT + 196)) $((TOP + 355))
wait_for 10 lines_are "" || true
expect "lines when empty" "$(lines)" ""
kept "$value" && fail "Remove entry left the value's entry"
kept "$folder" && fail "Remove entry left the folder's entry"
grep -q 'Your keep list is empty' <<<"$(look read VesperlockKeepList)" || fail "the empty list does not say so"
still_shot 03-empty
grey=$(convert "$SHOTS/03-empty.png" -crop "90x14+$((LEFT + 151))+$((TOP + 347))" -colorspace gray \
  -format '%[fx:int(100*(1-minima))]' info:)
close=$(convert "$SHOTS/03-empty.png" -crop "90x14+$((LEFT + 279))+$((TOP + 347))" -colorspace gray \
  -format '%[fx:int(100*(1-minima))]' info:)
echo "darkness of Remove entry $grey, of Close $close"
[ "$close" -gt $((grey + 20)) ] || fail "Remove entry is not greyed on an empty list"

# 5. Esc closes it; the program runs on.
xdotool key Escape
wait_for 10 gone VesperlockKeepList || fail "Esc did not close the keep-list window"
app_running || fail "the program ended with the keep-list window"
echo "PASS: screenshots in $SHOTS"
