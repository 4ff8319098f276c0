#!/usr/bin/env bash
# Details as the user decides in it: the keys that tick all and untick all,
# two files unticked (a click on the box, Space on a selected line) that
# survive Remove while the log says they were kept by the user; "Always keep
# folder" from a line's context menu (and the menu from the keyboard), never
# offered for a file lying directly in the temporary folder, after which a
# new analysis and /AUTO leave that sub-folder alone; the whole temporary
# folder kept on purpose, which the Keep list window says; the lines in
# natural order, a long path shortened in its middle, Home and End, and the
# window's size and maximised state kept across a restart.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
app=${1:?usage: details.sh <Vesperlock.exe> <winlook.exe>}
e2e_setup details "$app"
install_winlook "${2:?usage: details.sh <Vesperlock.exe> <winlook.exe>}"

home="$PREFIX/drive_c/users/$(prefix_user)"
temp="$home/Temp"
logs=$(logs_folder)

# The item list of category $1, shown and filled.
listed() { [ -n "$(look memo)" ]; }
open_details() {
  click_details "$1"
  wait_for 8 shown TForm2b || { click_details "$1"; wait_for 12 shown TForm2b; } ||
    fail "no item list for category $1"
  wait_for 10 listed || fail "the item list of category $1 is empty"
}
close_details() {
  local l t
  read -r l t _ _ < <(look rect TForm2b)
  click_at $((l + 248)) $((t + 575))  # its Close button
  wait_for 10 gone TForm2b || fail "the item list did not close"
}
# The 0-based line of the item list that ends with \name.
line_of() {
  local n
  n=$(look memo | grep -n -F -- "\\$1" | grep -v -F -- "\\$1\\" | head -n1 | cut -d: -f1)
  [ -n "$n" ] || fail "$1 is not listed"
  echo $((n - 1))
}
# 1 when the line ending with \name is ticked, 0 when not.
tick_of() { look items | grep -F -- "\\$1	" | head -n1 | cut -f1; }
ticks() { look items | cut -f1 | tr -d '\n'; }
expect_tick() { expect "the tick of $1" "$(tick_of "$1")" "$2"; }

for f in a1 a2 a3 a4; do seed_file "$temp/$f.tmp"; done
seed_file "$temp/project/p1.tmp"
seed_file "$temp/project/deep/p2.log"
seed_file "$temp/projectile.tmp"  # begins as the kept folder does, and is not in it

mark_wizard_seen
app_start_in_tray

# 1. Untick two files; Remove leaves them and the log says so.
menu_pick 4  # Clean: the window analyzes
wait_for 10 shown TForm2a || fail "Clean did not show the cleaner window"
drag_cleaner_to 300 150
await_analysis "Clean"

open_details 1
items=$(look items)
printf '%s\n' "$items" | sed 's/^/    /'
[ "$(printf '%s\n' "$items" | grep -c .)" -eq 7 ] || fail "Details lists $(printf '%s\n' "$items" | grep -c .) files, expected 7"
[ "$(ticks)" = 1111111 ] || fail "not every line is ticked after an analysis: $(ticks)"
printf '%s\n' "$items" | cut -f3 | grep -qvx '[0-9]* bytes' && fail "a file's size is not at the end of its line"
[ "$(look hscroll)" = 1 ] || fail "the item list wraps its lines"
xdotool key ctrl+shift+a
wait_for 5 test "$(ticks)" = 0000000 || fail "Ctrl+Shift+A did not untick all: $(ticks)"
xdotool key ctrl+a
wait_for 5 test "$(ticks)" = 1111111 || fail "Ctrl+A did not tick all: $(ticks)"

read -r x y < <(look box "$(line_of a2.tmp)") || fail "no box on the line of a2.tmp"
click_at "$x" "$y"
wait_for 5 test "$(tick_of a2.tmp)" = 0 || fail "a click on the box did not untick a2.tmp"
read -r x y < <(look line "$(line_of a3.tmp)")
click_at "$x" "$y"
expect_tick a3.tmp 1  # a click on the text only selects
xdotool key space
wait_for 5 test "$(tick_of a3.tmp)" = 0 || fail "Space did not untick a3.tmp"
[ "$(ticks | tr -cd 0 | wc -c)" -eq 2 ] || fail "more than the two files are unticked: $(ticks)"
shot 01-two-unticked
close_details
shot 02-row-after-details

click_main_button  # Remove
await_removal "Remove"
for f in a1 a4 projectile; do [ -e "$temp/$f.tmp" ] && fail "Remove left the ticked $f.tmp"; done
for f in a2 a3; do [ -e "$temp/$f.tmp" ] || fail "Remove took the unticked $f.tmp"; done
log=$(newest_log)
[ -n "$log" ] || fail "Remove wrote no log"
for f in a2 a3; do
  log_text "$log" | grep -qiF -- "\\Temp\\$f.tmp  (kept by you)" || fail "the log does not say $f.tmp was kept by you"
done
shot 03-removed

# 2. "Always keep this folder" from a line's context menu.
for f in a1.tmp a4.tmp projectile.tmp project/p1.tmp project/deep/p2.log; do seed_file "$temp/$f"; done
click_main_button  # Analyze: the unticking held for the last analysis only
await_analysis "Analyze"
open_details 1
[ "$(ticks)" = 1111111 ] || fail "a new analysis did not tick every line again: $(ticks)"

# The menu from the keyboard: Shift+F10 and the Apps key on the selected line.
read -r x y < <(look line "$(line_of a1.tmp)")
click_at "$x" "$y"
xdotool key shift+F10
wait_for 5 shown '#32768' || fail "Shift+F10 opened no menu"
shot 04-menu-shift-f10
xdotool key Escape
wait_for 5 gone '#32768' || fail "Esc did not close the menu"
xdotool key Menu
wait_for 5 shown '#32768' || fail "the Apps key opened no menu"
# a1.tmp lies directly in the temporary folder: keeping its folder would keep
# all of Temp, so its menu holds one item, "Always keep this file".
sleep 0.5  # the menu draws its items after it shows
read -r _ mt _ mb < <(look rect '#32768')
top_file_menu=$((mb - mt))
shot 04b-menu-of-a-top-file
xdotool key Escape
wait_for 5 gone '#32768' || fail "Esc did not close the menu"

read -r x y < <(look line "$(line_of p1.tmp)")
xdotool mousemove "$x" "$y"
sleep 0.2
xdotool click 3
wait_for 5 shown '#32768' || fail "a right click on a line opened no menu"
sleep 0.5  # the menu draws its items after it shows
shot 05-context-menu
read -r _ mt _ mb < <(look rect '#32768')
echo "menu heights: a file at Temp's top $top_file_menu, a file of Temp\\project $((mb - mt))"
[ "$top_file_menu" -lt $((mb - mt)) ] ||
  fail "the menu of a file at Temp's top offers as much as one of a sub-folder: keeping its folder would keep all of Temp"
xdotool key --delay 150 Down Down Return  # "Always keep this folder"
wait_for 5 gone '#32768' || fail "the menu did not close"
wait_for 5 test "$(tick_of p1.tmp)" = 0 || fail "Always keep this folder did not untick p1.tmp"
expect_tick p1.tmp 0
expect_tick p2.log 0
expect_tick projectile.tmp 1
expect_tick a1.tmp 1
reg_query 'HKCU\Software\Orrinvale\Vesperlock\Keep' | grep -qiF -- '\Temp\project' ||
  fail "the folder is not on the keep list: $(reg_query 'HKCU\Software\Orrinvale\Vesperlock\Keep')"
shot 06-folder-kept
close_details

# A new analysis no longer counts the folder.
xdotool key Escape  # the cleaner window hides
wait_for 10 gone TForm2a || fail "Esc did not hide the cleaner window"
watch_for_pass  # the window still reads Remove from the last analysis, and this one is short
menu_pick 4
wait_for 10 shown TForm2a || fail "Clean did not show the cleaner window"
cleaner_rect
await_short_pass "Clean"
await_analysis "Clean"
open_details 1
look memo | grep -qiF '\project\' && fail "a new analysis lists the kept folder's files"
line_of projectile.tmp >/dev/null
[ "$(look memo | grep -c .)" -eq 5 ] || fail "a new analysis lists $(look memo | grep -c .) files, expected 5"
shot 07-new-analysis
close_details
xdotool key Escape
wait_for 10 gone TForm2a || fail "Esc did not hide the cleaner window"

# /AUTO keeps it too, and takes what was only unticked in the window.
logs_before=$(ls "$logs"/clean-*.txt | wc -l)
app_run /AUTO || fail "/AUTO failed"
[ "$(ls "$logs"/clean-*.txt | wc -l)" -gt "$logs_before" ] || fail "/AUTO wrote no log"
for f in project/p1.tmp project/deep/p2.log; do [ -e "$temp/$f" ] || fail "/AUTO removed the kept $f"; done
for f in a1 a2 a3 a4 projectile; do [ -e "$temp/$f.tmp" ] && fail "/AUTO left $f.tmp"; done
log_text "$(newest_log)" | grep -qi '^  2 items kept by your keep list$' ||
  fail "the /AUTO log does not count the two kept files"

# 3. The whole temporary folder kept on purpose (as a user may add it by
# hand): the Keep list row says what it does, and the row of an analysis
# says the items are kept, not that the PC is clean.
seed_file "$temp/b1.tmp"
wine reg add 'HKCU\Software\Orrinvale\Vesperlock\Keep' /v "C:\\users\\$(prefix_user)\\Temp" /t REG_SZ /d Folder /f \
  >/dev/null 2>&1 || fail "could not store the folder entry"
menu_pick KeepList
wait_for 15 shown VesperlockKeepList || fail "the tray menu's Keep list did not open the keep-list window"
look lines VesperlockKeepList | sed 's/^/    /'
look lines VesperlockKeepList | grep -qF "\\Temp  (keeps all of Temp: nothing in it is cleaned)" ||
  fail "the row that keeps all of Temp does not say so"
still_shot 08-keeps-all-of-temp
key_in VesperlockKeepList Escape
wait_for 10 gone VesperlockKeepList || fail "Esc did not close the keep-list window"
watch_for_pass  # the analysis of one file is short
menu_pick 4
wait_for 10 shown TForm2a || fail "Clean did not show the cleaner window"
cleaner_rect
await_short_pass "Clean"
await_analysis "Clean"
xdotool mousemove 5 5
still_shot 09-row-kept-by-keep-list

# 4. Reading Details: natural order, a long path shortened in its middle,
# Home and End, and a size and maximised state kept across a restart.
wine reg delete 'HKCU\Software\Orrinvale\Vesperlock\Keep' /v "C:\\users\\$(prefix_user)\\Temp" /f >/dev/null 2>&1 ||
  fail "could not take the folder entry off the keep list"
for f in chunk10 chunk2 Chunk1 chunk02; do seed_file "$temp/cache/$f"; done
deep="$temp/an-installer-package-cache-with-a-long-name/another-rather-long-folder-name/and-one-more-level"
seed_file "$deep/the-file-at-the-end.tmp"
for i in $(seq 1 40); do seed_file "$temp/many/m$i.tmp"; done
key_in TForm2a Escape  # the cleaner window hides
wait_for 10 gone TForm2a || fail "Esc did not hide the cleaner window"
watch_for_pass
menu_pick 4
wait_for 10 shown TForm2a || fail "Clean did not show the cleaner window"
cleaner_rect
await_short_pass "Clean"
await_analysis "Clean"
open_details 1
chunks=$(look memo | grep -F '\cache\' | sed 's/.*\\//' | tr '\n' ' ')
expect "the order of the cache's lines" "$chunks" "Chunk1 chunk2 chunk02 chunk10 "
read -r l t r b < <(look rect TForm2b)
echo "Details opens at $((r - l)) x $((b - t))"
key_in TForm2b End
wait_for 5 test "$(look selected)" = "$(($(look memo | grep -c .) - 1))" ||
  fail "End did not select the last line in view: $(look selected)"
xdotool key Home
wait_for 5 test "$(look selected)" = 0 || fail "Home did not select the first line in view: $(look selected)"
look memo | grep -qF 'and-one-more-level\the-file-at-the-end.tmp' || fail "the long path is not whole in the list"
still_shot 10-natural-order-and-middle-ellipsis

# Wider and higher by the bottom right corner; the list follows.
xdotool mousemove $((r - 5)) $((b - 4))  # inside the rounded corner
sleep 0.3
xdotool mousedown 1
sleep 0.3
for i in $(seq 1 10); do xdotool mousemove $((r - 5 + 20 * i)) $((b - 4 + 4 * i)); sleep 0.1; done
xdotool mouseup 1
sleep 0.5
read -r l2 t2 r2 b2 < <(look rect TForm2b)
sized="$((r2 - l2)),$((b2 - t2))"
[ "$((r2 - l2))" -gt "$((r - l + 100))" ] && [ "$((b2 - t2))" -gt "$((b - t + 30))" ] ||
  fail "dragging the corner did not resize Details: $((r - l)) x $((b - t)) to $((r2 - l2)) x $((b2 - t2))"
still_shot 11-resized
close_details_at() { click_at $(((l2 + r2) / 2)) $((b2 - 25)); wait_for 10 gone TForm2b || fail "the item list did not close"; }
close_details_at
expect "the kept size" "$(value_of 'HKCU\Software\Orrinvale\Vesperlock' DetailsWindow)" "$sized,0"

# Kept across a restart; then maximised by a double click on the title band.
key_in TForm2a Escape  # the tray menu's Close waits for the cleaner window to hide
wait_for 10 gone TForm2a || fail "Esc did not hide the cleaner window"
menu_pick Close
wait_for 30 app_gone || fail "Close did not end the program"
app_start_in_tray
menu_pick 4
wait_for 10 shown TForm2a || fail "Clean did not show the cleaner window"
cleaner_rect
await_analysis "Clean"
open_details 1
read -r l2 t2 r2 b2 < <(look rect TForm2b)
expect "the size after a restart" "$((r2 - l2)),$((b2 - t2))" "$sized"
xdotool mousemove $(((l2 + r2) / 2)) $((t2 + 12)) click --repeat 2 --delay 80 1
read -r al at ar ab < <(look workarea TForm2b)
wait_for 5 test "$(look rect TForm2b)" = "$al $at $ar $ab" ||
  fail "a double click on the title band did not maximise Details: $(look rect TForm2b), the work area $al $at $ar $ab"
still_shot 12-maximised
read -r l2 t2 r2 b2 < <(look rect TForm2b)
close_details_at
expect "the kept state" "$(value_of 'HKCU\Software\Orrinvale\Vesperlock' DetailsWindow)" "$sized,1"
open_details 1
wait_for 5 test "$(look rect TForm2b)" = "$al $at $ar $ab" || fail "Details did not open maximised again"
read -r l2 t2 r2 b2 < <(look rect TForm2b)
close_details_at
echo "PASS: screenshots in $SHOTS"
