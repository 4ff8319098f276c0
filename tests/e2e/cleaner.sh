#!/usr/bin/env bash
# The cleaner as a user drives it from the tray, on a prefix seeded with junk
# in every category and with files and registry values that must survive:
# Clean, the counts (read through the item lists), "Close" refused while the
# window shows, Remove, the explanation before an analysis, a cancelled
# analysis that keeps what it collected, and Shutdown.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
app=${1:?usage: cleaner.sh <Vesperlock.exe> <winlook.exe>}
e2e_setup cleaner "$app"
install_winlook "${2:?usage: cleaner.sh <Vesperlock.exe> <winlook.exe>}"

# Lines of category k's item list; the first line is the first item.
item_list() {
  local lines
  click_details "$1"
  wait_for 8 shown TForm2b || { click_details "$1"; wait_for 12 shown TForm2b; } ||
    fail "no item list for category $1"
  lines=$(look memo)
  [ -z "$lines" ] || [ -n "$(printf '%s\n' "$lines" | head -n 1)" ] || fail "the item list of category $1 begins with an empty line"
  printf '%s\n' "$lines"
  read -r l t _ _ < <(look rect TForm2b)
  click_at $((l + 248)) $((t + 575))  # its Close button
  wait_for 10 gone TForm2b || fail "the item list of category $1 did not close"
}

seed_all
mark_wizard_seen
app_start_in_tray

# A double click on the icon toggles the window once; a click hides it again.
xdotool mousemove "$TRAY_X" "$TRAY_Y" click --repeat 2 --delay 80 1
wait_for 10 shown TForm2a || fail "a double click on the icon did not show the cleaner window"
sleep 1  # a second toggle would have come by now: nothing to wait for
shown TForm2a || fail "a double click toggled the window twice"
drag_cleaner_to 300 150  # it lies over the tray
tray_click 1
wait_for 10 gone TForm2a || fail "a click on the icon did not hide the cleaner window"

# Help without the help file beside the program: a message says so.
menu_pick 2
wait_for 10 shown TForm5a || fail "Help without a help file showed no message"
[ "$(look text TForm5a)" = "Information" ] || fail "unexpected message window"
shot 00-help-not-found
xdotool key Escape 2>/dev/null
read -r l t _ _ < <(look rect TForm5a)
shown TForm5a && click_at $((l + 176)) $((t + 175))  # its Ok button
wait_for 10 gone TForm5a || fail "the message window did not close"

# Clean: the window comes up at the lower right and analyzes a second later.
menu_pick 4
wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window"
await_analysis "Clean"
cleaner_rect
echo "cleaner window at $LEFT,$TOP"
xdotool mousemove 5 5
shot 01-after-analysis

# "Close" from the menu is refused while the window shows. The window lies
# over the tray: move it away first, as a user would.
drag_cleaner_to 300 150
menu_pick Close
sleep 2  # an end would have come by now: nothing to wait for
app_running || fail "Close ended the program while the cleaner window was visible"
shown TForm2a || fail "the cleaner window went away"

expected=(0 "$SEED_EXPECT_1" "$SEED_EXPECT_2" "$SEED_EXPECT_3" "$SEED_EXPECT_4" "$SEED_EXPECT_5" "$SEED_EXPECT_6" 2)
for k in $ALL_CATEGORIES; do
  items=$(item_list "$k")
  count=$(printf '%s' "$items" | grep -c .)
  echo "category $k: $count items"
  printf '%s\n' "$items" | sed 's/^/    /'
  [ "$count" -eq "${expected[$k]}" ] || fail "category $k lists $count items, expected ${expected[$k]}"
done
items=$(item_list 1)
for survivor in app.exe lib.Dll a.DL b.E settings.ini Dusklatch.reg precious.txt; do
  printf '%s\n' "$items" | grep -qi "\\\\$survivor\$" && fail "$survivor was offered for removal"
done
items=$(item_list 7)
printf '%s\n' "$items" | grep -q 'Missing program: HKEY_CURRENT_USER\\SOFTWARE\\VlSeed\\Tool\\Player = C:\\Old\\player.exe$' ||
  fail "the stale value Player is not listed"

# Remove.
click_main_button
await_removal "Remove"
xdotool mousemove 5 5
shot 02-after-removal
home="$PREFIX/drive_c/users/$(prefix_user)"
for gone in "$home/Temp/a.tmp" "$home/Temp/deep/er/b.log" "$home/Temp/noext" \
  "$home/AppData/Local/Google/Chrome/User Data/Default/Cache/f_000001" \
  "$home/AppData/Roaming/Microsoft/Windows/Recent/report.lnk"; do
  [ -e "$gone" ] && fail "not removed: $gone"
done
for kept in "${SURVIVORS[@]}"; do
  [ -e "$kept" ] || fail "removed although it had to stay: $kept"
done
[ -L "$home/Temp/linked" ] || fail "the linked folder itself was removed"
values=$(reg_query 'HKCU\Software\VlSeed\Tool' /s)
echo "$values" | grep -q 'Player' && fail "the stale value Player is still there"
echo "$values" | grep -q 'Live' || fail "the live value was removed"
echo "$values" | grep -q 'Notepad' || fail "a value naming a file on the search path was removed"
echo "$values" | grep -q '(Default)\|<NO NAME>' && fail "the stale default value is still there"

# After a removal, Details explains again.
click_details 1
wait_for 10 shown TForm4b || fail "Details after a removal did not show the explanation"
xdotool key Escape
wait_for 10 gone TForm4b || fail "the explanation did not close with Esc"

# A cancelled analysis keeps what it collected, and Remove removes only that.
python3 - "$home/Temp/bulk" <<'PY'
import os, sys
root = sys.argv[1]
# Enough that Stop lands mid-scan: the scan lists 100,000 files in about a
# second under Wine, about as long as the script takes to see the caption change.
for d in range(1000):
    folder = os.path.join(root, "d%03d" % d)
    os.makedirs(folder)
    for f in range(250):
        open(os.path.join(folder, "f%03d.tmp" % f), "w").close()
PY
bulk_total=$(find "$home/Temp/bulk" -type f | wc -l)
xdotool mousemove $((LEFT + 100)) $((TOP + 295))
sleep 0.3
# The main button's caption as the screen shows it: it reads Stop once the
# analysis has found its locations and begun to scan.
main_caption() {
  import -window root "$SHOTS/.probe.png"
  convert "$SHOTS/.probe.png" -crop "90x16+$((LEFT + 56))+$((TOP + 285))" -format '%#' info:
}
caption_changed() { [ "$(main_caption)" != "$analyze_caption" ]; }
analyze_caption=$(main_caption)
xdotool click 1  # Analyze
wait_for 20 caption_changed || fail "the analysis did not begin"
xdotool click 1  # Stop, while the analysis runs
rm -f "$SHOTS/.probe.png"
wait_for 20 shown '#32770' || fail "Stop did not ask for a confirmation"
shot 03-confirm-cancel
key_in '#32770' Return
await_analysis "the cancelled analysis"
collected=$(item_list 1 | grep -c 'bulk')
echo "cancelled analysis: $collected of $bulk_total files collected"
[ "$collected" -gt 0 ] && [ "$collected" -lt "$bulk_total" ] || fail "the cancelled analysis collected $collected of $bulk_total"
click_main_button  # Remove
await_removal "Remove after the cancelled analysis" 180
left=$(find "$home/Temp/bulk" -type f | wc -l)
[ "$left" -eq $((bulk_total - collected)) ] || fail "$left files left, expected $((bulk_total - collected))"
echo "removed exactly the $collected collected files"

# Shutdown: close the window, then let the tray run the whole sequence.
click_at $((LEFT + 386)) $((TOP + 295))  # "Close" hides the window
wait_for 10 gone TForm2a || fail "the Close button did not hide the window"
seed_file "$home/Temp/last.tmp"
menu_pick 5
wait_for 60 app_gone || fail "Shutdown did not end in a power-off request"
[ -e "$home/Temp/last.tmp" ] && fail "Shutdown did not clean first"
shot 04-after-shutdown
echo "PASS: screenshots in $SHOTS"
