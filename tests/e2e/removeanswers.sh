#!/usr/bin/env bash
# Remove always answers. With 20,000 temporary files: Analyze, Alt+F4 0.3 s
# later (refused while the pass runs, as "Close" is), the window shown again
# from the tray icon, and the first press of Remove removes (the log
# written, the files gone) while Alt+F4 during the removal is refused.
# Hidden with Esc after a second analysis and shown again, Remove again
# removes on its first press.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"  # prefix_user
usage="usage: removeanswers.sh <Vesperlock.exe> <winlook.exe>"
e2e_setup removeanswers "${1:?$usage}"
install_winlook "${2:?$usage}"

temp="$PREFIX/drive_c/users/$(prefix_user)/Temp"
python3 - "$temp/bulk" <<'PY'
import os, sys
for d in range(100):
    folder = os.path.join(sys.argv[1], "d%03d" % d)
    os.makedirs(folder)
    for f in range(200):
        open(os.path.join(folder, "f%03d.tmp" % f), "w").close()
PY
planted=$(find "$temp/bulk" -type f | wc -l)
left() { find "$temp/bulk" -type f 2>/dev/null | wc -l; }
# One press of the main button, then up to $2 seconds for a new log: a
# press that analyzes instead writes none.
press_remove_once() {
  local logs_before
  logs_before=$(log_count)
  click_main_button
  new_log() { [ "$(log_count)" -gt "$logs_before" ]; }
  wait_for "${2:-120}" new_log || fail "$1: the first press of Remove wrote no log (button: $(main_button))"
  await_removal "$1"
}

mark_wizard_seen
app_start_in_tray
tray_click 1
wait_for 10 shown TForm2a || fail "the tray icon did not show the cleaner window"
drag_cleaner_to 300 150
cleaner_rect

# 1. Analyze, then Alt+F4 0.3 s later, as a user closes a window at once.
# An analysis still running refuses it; one that has ended (20,000 files
# take less than that here) lets the window hide, and the tray icon shows
# it again with what the analysis found.
xdotool mousemove $((LEFT + 100)) $((TOP + 295))
sleep 0.2
xdotool click 1
sleep 0.3
before=$(main_button)
xdotool key alt+F4
sleep 1  # a hide would have come by now: nothing to wait for
echo "the main button read '$before' when Alt+F4 came"
if [ "$before" = Stop ]; then
  shown TForm2a || fail "Alt+F4 hid the cleaner window during the analysis"
else
  gone TForm2a || fail "Alt+F4 after the analysis did not hide the cleaner window"
  tray_click 1
  wait_for 10 shown TForm2a || fail "the tray icon did not show the cleaner window again"
  cleaner_rect
fi
await_analysis "the analysis" 240
expect "the main button after showing again" "$(main_button)" Remove
shot 01-analyzed-after-alt-f4

# 2. The first press of Remove removes; Alt+F4 during the removal is refused.
logs_before=$(log_count)
click_main_button
look await TForm2a $((CATEGORY_COUNT + 1)) Stop 30 >/dev/null ||
  fail "the first press of Remove after showing again started no pass"
xdotool key alt+F4
sleep 1  # a hide would have come by now: nothing to wait for
shown TForm2a || fail "Alt+F4 hid the cleaner window during the pass the first press of Remove started"
await_removal "the removal" 240
[ "$(log_count)" -gt "$logs_before" ] || fail "the first press of Remove after showing again wrote no log"
[ "$(left)" -eq 0 ] || fail "$(left) of $planted files are left after Remove"
shot 02-removed

# 3. Hidden with Esc after an analysis, shown from the tray: the same.
for f in a b c; do seed_file "$temp/bulk/$f.tmp"; done
click_main_button  # Analyze
await_analysis "the second analysis"
key_in TForm2a Escape
wait_for 10 gone TForm2a || fail "Esc did not hide the cleaner window"
tray_click 1
wait_for 10 shown TForm2a || fail "the tray icon did not show the cleaner window again"
cleaner_rect
press_remove_once "Remove after Esc" 30
[ "$(left)" -eq 0 ] || fail "Remove after Esc left $(left) files"
echo "PASS: screenshots in $SHOTS"
