#!/usr/bin/env bash
# A new user's first hour: today's Edge, Chrome's Code Cache and a second
# Firefox profile found and removed with their neighbours kept; the cleaner
# window inside the work area; Esc and Enter on every window; Esc on
# "Cancel operation?" that does not cancel; rows greyed by the mask that the
# analysis uses after a change in the wizard.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
app=${1:?usage: firsthour.sh <Vesperlock.exe> <winlook.exe>}
e2e_setup firsthour "$app"
install_winlook "${2:?usage: firsthour.sh <Vesperlock.exe> <winlook.exe>}"

cleaner_rect() { read -r LEFT TOP RIGHT BOTTOM < <(look rect TForm2a); }
# Gives a window the keyboard as a user would, with a click on its title band.
focus_window() {
  local l t
  read -r l t _ _ < <(look rect "$1")
  click_at $((l + ${2:-200})) $((t + 10))
}
item_list() {
  cleaner_rect
  click_at $((LEFT + $(cleaner_link_x))) $((TOP + $(cleaner_row_y "$1") + 6))
  wait_for 12 shown TForm2b || fail "no item list for category $1"
  look memo
}
# Darkest grey level (0 to 100) of a category's caption in a screenshot:
# black text is near 0, greyed text far above.
caption_darkness() {
  convert "$1" -crop "110x12+$((LEFT + 40))+$((TOP + $(cleaner_row_y "$2") + 1))" -colorspace gray \
    -format '%[fx:int(100*minima)]' info:
}

home="$PREFIX/drive_c/users/$(prefix_user)"
local_="$home/AppData/Local"
roaming="$home/AppData/Roaming"
edge="$local_/Microsoft/Edge/User Data"
chrome="$local_/Google/Chrome/User Data"
ff="$local_/Mozilla/Firefox/Profiles"
gone_later=(
  "$edge/Default/Cache/Cache_Data/f_000001" "$edge/Default/Code Cache/js/index" "$edge/Default/GPUCache/data_0"
  "$edge/Profile 1/Cache/Cache_Data/f_000002" "$chrome/Default/Code Cache/wasm/c_1"
)
ff_gone=("$ff/first.default/cache2/entries/A1" "$ff/second/cache2/entries/B1" "$ff/second/cache2/entries/B2")
kept=(
  "$edge/Default/Bookmarks" "$edge/Default/History" "$edge/Default/Network/Cookies" "$edge/Local State"
  "$chrome/Default/Bookmarks" "$ff/second/places.sqlite" "$ff/second/startupCache/scriptCache.bin"
  "$roaming/Mozilla/Firefox/Profiles/second/prefs.js" "$roaming/Mozilla/Firefox/Profiles/first.default/times.json"
)
for f in "${gone_later[@]}" "${ff_gone[@]}" "${kept[@]}"; do seed_file "$f"; done
mkdir -p "$roaming/Mozilla/Firefox"
printf '[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/first.default\r\n\r\n[Profile1]\r\nName=work\r\nIsRelative=1\r\nPath=Profiles/second\r\nDefault=1\r\n' \
  >"$roaming/Mozilla/Firefox/profiles.ini"

# Firefox off to begin with; the wizard turns it on while the window shows.
mark_wizard_seen
wine reg add 'HKCU\Software\Orrinvale\Vesperlock' /v ItemsToDelete /t REG_SZ /d 1101111 /f >/dev/null 2>&1
app_start_in_tray

# --- The wizard open, then Clean: the first analysis runs without Firefox.
open_wizard_from_menu
wizard_button  # Next
expect_page 2 "Next"
menu_pick 4
wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window"
await_analysis "Clean"
cleaner_rect
read -r wal wat war wab < <(look workarea TForm2a)
echo "cleaner window $LEFT,$TOP-$RIGHT,$BOTTOM; work area $wal,$wat-$war,$wab"
[ "$LEFT" -ge "$wal" ] && [ "$TOP" -ge "$wat" ] && [ "$RIGHT" -le "$war" ] && [ "$BOTTOM" -le "$wab" ] ||
  fail "the cleaner window $LEFT,$TOP-$RIGHT,$BOTTOM leaves the work area $wal,$wat-$war,$wab"
still_shot 01-window-in-work-area
grey_before=$(caption_darkness "$SHOTS/01-window-in-work-area.png" 3)
black_row=$(caption_darkness "$SHOTS/01-window-in-work-area.png" 4)
echo "darkest caption pixel: Firefox row $grey_before, Chrome row $black_row"
[ "$grey_before" -gt $((black_row + 20)) ] || fail "the Firefox row is not greyed while Firefox is off"

# Items found: today's Edge and Chrome's Code Cache; nothing of Firefox yet.
# The item list closes with Esc, and with Enter.
edge_items=$(item_list 5)
key_in TForm2b Escape
wait_for 10 gone TForm2b || fail "Esc did not close the item list"
echo "$edge_items" | sed 's/^/    edge: /'
[ "$(printf '%s\n' "$edge_items" | grep -c .)" -eq 4 ] || fail "Edge lists $(printf '%s\n' "$edge_items" | grep -c .) items, expected 4"
chrome_items=$(item_list 4)
[ "$(look hscroll)" = 1 ] || fail "the item list wraps its lines"
shot 02-item-list
key_in TForm2b Return
wait_for 10 gone TForm2b || fail "Enter did not close the item list"
printf '%s\n' "$chrome_items" | grep -q 'Code Cache\\wasm\\c_1$' || fail "Chrome's Code Cache is not listed"
printf '%s\n' "$chrome_items" | grep -qi 'Bookmarks' && fail "Chrome's bookmarks were offered for removal"

# --- In the wizard, tick Firefox and Apply: "Options are saved!" closes with Enter.
place TForm4  # LEFT and TOP name the wizard again, not the cleaner window
wizard_box 3
[ "$(look boxes | cut -c1-$CATEGORY_COUNT)" = "$ALL_ON_MASK" ] || fail "the Firefox box did not tick: $(look boxes)"
wizard_button  # Apply
wait_for 10 shown TForm5a || fail "Apply showed no message"
key_in TForm5a Return
wait_for 10 gone TForm5a || fail "Enter did not close the message window"
cleaner_rect  # LEFT and TOP name the cleaner window again, for its captions below

# --- Enter presses the main button: Remove, which cleans what the first analysis found.
focus_window TForm2a 300
key_in TForm2a Return
await_removal "Enter on Remove"
for f in "${gone_later[@]}"; do [ -e "$f" ] && fail "not removed: $f"; done
for f in "${ff_gone[@]}"; do [ -e "$f" ] || fail "Firefox was cleaned while it was off: $f"; done

# --- Enter again: the analysis uses the new mask, and the row shows it.
key_in TForm2a Return
await_analysis "Enter on Analyze"
still_shot 03-after-mask-change
grey_after=$(caption_darkness "$SHOTS/03-after-mask-change.png" 3)
echo "darkest Firefox caption pixel after the wizard's change: $grey_after"
[ "$grey_after" -le $((black_row + 10)) ] || fail "the Firefox row stayed grey although the analysis covered it"
ff_items=$(item_list 3)
key_in TForm2b Escape
wait_for 10 gone TForm2b || fail "Esc did not close the item list"
echo "$ff_items" | sed 's/^/    firefox: /'
for f in A1 B1 B2; do printf '%s\n' "$ff_items" | grep -q "\\\\$f\$" || fail "Firefox item $f is not listed"; done
[ "$(printf '%s\n' "$ff_items" | grep -c .)" -eq 3 ] || fail "Firefox lists more than its three cache files"
focus_window TForm2a 300
key_in TForm2a Return  # Remove
await_removal "Enter on Remove"
for f in "${ff_gone[@]}"; do [ -e "$f" ] && fail "not removed: $f"; done
for f in "${kept[@]}"; do [ -e "$f" ] || fail "removed although it had to stay: $f"; done
echo "Edge, Chrome Code Cache and both Firefox profiles cleaned; ${#kept[@]} neighbours kept"

# --- The information window (Details before an analysis): Enter, then Esc.
for k in Return Escape; do
  cleaner_rect
  click_at $((LEFT + $(cleaner_link_x))) $((TOP + $(cleaner_row_y 5) + 6))
  wait_for 10 shown TForm4b || fail "Details did not explain the Edge category"
  [ "$k" = Return ] && shot 04-edge-explained
  key_in TForm4b "$k"
  wait_for 10 gone TForm4b || fail "$k did not close the information window"
done

# --- Esc on "Cancel operation?" does not cancel: the analysis finds everything.
python3 - "$home/Temp/bulk" <<'PY'
import os, sys
for d in range(500):
    folder = os.path.join(sys.argv[1], "d%03d" % d)
    os.makedirs(folder)
    for f in range(200):
        open(os.path.join(folder, "f%03d.tmp" % f), "w").close()
PY
bulk_total=$(find "$home/Temp/bulk" -type f | wc -l)
# As many files as the cleaner's test, so that Stop comes while the pass runs.
focus_window TForm2a 300
xdotool key Return  # Analyze
sleep 0.15
xdotool key Return  # Stop, while the analysis runs
wait_for 20 shown '#32770' || fail "Stop did not ask for a confirmation"
shot 05-confirm-cancel
key_in '#32770' Escape
wait_for 10 gone '#32770' || fail "Esc did not close the confirmation"
await_analysis "the analysis after Esc on the confirmation" 180
collected=$(item_list 1 | grep -c 'bulk')
key_in TForm2b Escape
wait_for 10 gone TForm2b || fail "Esc did not close the item list"
echo "after Esc on the confirmation: $collected of $bulk_total files found"
[ "$collected" -eq "$bulk_total" ] || fail "Esc on the confirmation cancelled the analysis ($collected of $bulk_total)"

# --- Esc acts as Close on the cleaner window.
focus_window TForm2a 300
key_in TForm2a Escape
wait_for 10 gone TForm2a || fail "Esc did not hide the cleaner window"

# --- The wizard, open since the start, closes with Esc; About and the
# message window with Enter and Esc.
shown TForm4 || fail "the wizard closed before its turn"
focus_window TForm4
key_in TForm4 Escape
wait_for 10 gone TForm4 || fail "Esc did not close the wizard"
for k in Return Escape; do
  menu_pick 1
  wait_for 10 shown TForm3 || fail "About did not open"
  key_in TForm3 "$k"
  wait_for 10 gone TForm3 || fail "$k did not close the About window"
  menu_pick 2  # no help file beside the program: a message says so
  wait_for 10 shown TForm5a || fail "Help without a help file showed no message"
  key_in TForm5a "$k"
  wait_for 10 gone TForm5a || fail "$k did not close the message window"
done
echo "PASS: screenshots in $SHOTS"
