#!/usr/bin/env bash
# The tray and the second start as a user meets them, with only Chrome chosen
# and Chrome not yet installed: the window opened by a click says "Not
# analyzed yet" and offers Analyze; the menu greys out what does nothing
# while the window shows; an analysis that finds nothing greys out Remove; a
# second start shows the hidden window; and a Chrome profile made while the
# program runs is found by the next analysis. The menu also opens while the
# About window is shown.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
usage="usage: tray.sh <Vesperlock.exe> <winlook.exe>"
e2e_setup tray "${1:?$usage}"
install_winlook "${2:?$usage}"

# Darkness (0 to 100) of the darkest pixel in a box of a screenshot: black
# text is near 0, greyed text far above.
darkest() {
  convert "$1" -crop "$4x$5+$2+$3" -colorspace gray -format '%[fx:int(100*(1-minima))]' info:
}
# How many pixels of a box differ between two screenshots: 0 when the box
# shows the same in both, whatever font its text is drawn in.
box_change() {
  compare -metric AE "$1[$5x$6+$3+$4]" "$2[$5x$6+$3+$4]" null: 2>&1 | cut -d' ' -f1
}
# The name the main button reads out.
main_button() { look read TForm2a | sed -n 's/^\*//; s/, button$//p' | head -1; }
# The darkness of each text line of the open menu, top to bottom, one a
# line: the menu's rows of dark pixels, separators (two pixels high) left out.
menu_lines() {
  local l t r b
  read -r l t r b < <(look rect '#32768') || fail "no menu open"
  convert "$1" -crop "$((r - l - 8))x$((b - t))+$((l + 4))+$t" -colorspace gray -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 { y = $2; g = $(NF - 1); if (!(y in m) || g < m[y]) m[y] = g; if (y > h) h = y }
      END {
        for (y = 0; y <= h + 1; y++) {
          if (y in m && m[y] < 180) { n++; if (n == 1 || m[y] < d) d = m[y]; continue }
          if (n >= 4) printf "%d\n", int(100 * (255 - d) / 255)
          n = 0
        }
      }'
}
open_menu() {
  xdotool mousemove 600 80 click 1
  sleep 0.3
  tray_click 3
  wait_for 10 shown '#32768' || fail "the tray menu did not open"
  xdotool mousemove 600 400  # off the icon, whose tool tip would cover the menu
  sleep 1.5
  shot "$1"
}
close_menu() {
  xdotool key Escape
  wait_for 10 gone '#32768' || fail "the tray menu did not close"
}

home="$PREFIX/drive_c/users/$(prefix_user)"
chrome="$home/AppData/Local/Google/Chrome/User Data"

mark_wizard_seen
wine reg add 'HKCU\Software\Orrinvale\Vesperlock' /v ItemsToDelete /t REG_SZ /d 0001000 /f >/dev/null 2>&1
app_start_in_tray

# 1. With the window hidden every item of the menu is available.
open_menu 01-menu-window-hidden
all=$(menu_lines "$SHOTS/01-menu-window-hidden.png" | tr '\n' ' ')
close_menu
echo "menu darkness, window hidden (About Help Wizard Clean Shutdown Restore… Keep-list Automatic-cleaning Close): $all"
read -r -a dark <<<"$all"
[ ${#dark[@]} -eq 9 ] || fail "found ${#dark[@]} text lines in the menu instead of 9: $all"
for i in 0 1 2 3 4 5 6 7 8; do [ "${dark[$i]}" -ge 80 ] || fail "menu line $((i + 1)) is greyed while the window is hidden: $all"; done

# 1b. While the About window is shown modally the icon's menu still opens:
# the icon's window is not disabled with the program's other windows.
menu_pick 1
wait_for 15 shown TForm3 || fail "the tray menu's About did not open the About window"
open_menu 01b-menu-over-about
over_about=$(menu_lines "$SHOTS/01b-menu-over-about.png" | wc -l)
close_menu
[ "$over_about" -eq 9 ] || fail "the menu opened over the About window shows $over_about text lines instead of 9"
read -r about_left about_top _ _ < <(look rect TForm3)
click_at $((about_left + 202)) $((about_top + 208))
wait_for 10 gone TForm3 || fail "the About window's Close did not close it"
echo "the tray menu opened while the About window was shown"

# 2. A click on the icon: no analysis yet, and the rows say so.
tray_click 1
wait_for 10 shown TForm2a || fail "a click on the icon did not show the cleaner window"
drag_cleaner_to 300 150  # it lies over the tray
xdotool mousemove 5 5
shot 02-shown
sleep 2  # no automatic action: nothing may change
shot 02-not-analyzed-yet
chrome_count=($((LEFT + 208)) $((TOP + $(cleaner_row_y 4))) 222 14)
held=$(box_change "$SHOTS/02-shown.png" "$SHOTS/02-not-analyzed-yet.png" "${chrome_count[@]}")
[ "$held" -eq 0 ] || fail "the Chrome row's count changed by itself after the window was shown ($held pixels)"
expect "the main button before any analysis" "$(main_button)" Analyze

# 3. The menu while the window shows: Wizard, Clean, Shutdown, Restore… and Close greyed;
# the keep list and automatic cleaning open beside the cleaner window.
open_menu 03-menu-window-shown
lines=$(menu_lines "$SHOTS/03-menu-window-shown.png" | tr '\n' ' ')
close_menu
echo "menu darkness, window shown: $lines"
read -r -a dark <<<"$lines"
[ ${#dark[@]} -eq 9 ] || fail "found ${#dark[@]} text lines in the menu instead of 9: $lines"
for i in 0 1 6 7; do [ "${dark[$i]}" -ge 80 ] || fail "menu line $((i + 1)) is greyed while the window shows: $lines"; done
for i in 2 3 4 5 8; do [ "${dark[$i]}" -le 70 ] || fail "menu line $((i + 1)) is not greyed while the window shows: $lines"; done

# 4. Analyze finds nothing (Chrome is not installed): Remove is greyed out.
click_main_button
await_analysis "Analyze"
xdotool mousemove 5 5
shot 04-nothing-found
changed=$(box_change "$SHOTS/02-not-analyzed-yet.png" "$SHOTS/04-nothing-found.png" "${chrome_count[@]}")
echo "pixels of the Chrome row's count that the analysis changed: $changed"
[ "$changed" -gt 0 ] || fail "the Chrome row still says what it said before the analysis"
expect "the main button after an analysis" "$(main_button)" Remove
remove_grey=$(darkest "$SHOTS/04-nothing-found.png" $((LEFT + 61)) $((TOP + 287)) 80 14)

# 5. Close hides the window; a second start of the program shows it again.
click_at $((LEFT + 386)) $((TOP + 295))
wait_for 10 gone TForm2a || fail "the Close button did not hide the window"
app_run  # ends at once
wait_for 10 shown TForm2a || fail "a second start did not show the cleaner window"
app_running || fail "the second start ended the running copy"
shot 05-second-start
echo "a second start showed the cleaner window"

# 6. Chrome arrives while the program runs: the next analysis counts it.
seed_file "$chrome/Default/Cache/f_000001"
seed_file "$chrome/Profile 1/GPUCache/data_1"
seed_file "$chrome/Default/Bookmarks"
cleaner_rect
# The Chrome row as the screen shows it: an analysis this short shows no Stop
# to wait for, but its count changes the row.
chrome_row() {
  import -window root -crop "240x16+$((LEFT + 180))+$((TOP + $(cleaner_row_y 4)))" rgb:- 2>/dev/null | md5sum
}
row_before=$(chrome_row)
row_changed() { [ "$(chrome_row)" != "$row_before" ]; }
click_main_button  # reads Remove, but after a showing it analyzes
wait_for 30 row_changed || fail "Analyze after a second start changed nothing in the Chrome row"
await_analysis "Analyze after a second start"
xdotool mousemove 5 5
shot 06-chrome-found
remove_black=$(darkest "$SHOTS/06-chrome-found.png" $((LEFT + 61)) $((TOP + 287)) 80 14)
echo "darkness of Remove: $remove_grey after finding nothing, $remove_black after finding Chrome"
[ "$remove_black" -gt $((remove_grey + 20)) ] || fail "Remove was not greyed after an analysis that found nothing"
click_at $((LEFT + $(cleaner_link_x))) $((TOP + $(cleaner_row_y 4) + 6))  # Details of Chrome
wait_for 12 shown TForm2b || fail "Details of Chrome listed nothing: the new profile was not found"
items=$(look memo | grep .)
xdotool key Escape
echo "$items" | sed 's/^/    chrome: /'
for f in 'Default\\Cache\\f_000001' 'Profile 1\\GPUCache\\data_1'; do
  printf '%s\n' "$items" | grep -q "$f\$" || fail "the new Chrome profile's $f is not listed"
done
printf '%s\n' "$items" | grep -q 'Bookmarks' && fail "Chrome's bookmarks were offered for removal"
echo "PASS: screenshots in $SHOTS"
