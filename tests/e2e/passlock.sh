#!/usr/bin/env bash
# The window and another copy's pass never clean at once. While another copy
# holds the pass lock (winlook plays that copy, an unattended run in the
# middle of its pass), the tray's Clean shows the message window and analyzes
# nothing; Shutdown waits, leaving the files and the program as they are,
# and once that copy lets go it cleans and powers off.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
usage="usage: passlock.sh <Vesperlock.exe> <winlook.exe>"
e2e_setup passlock "${1:?$usage}"
install_winlook "${2:?$usage}"

junk="$PREFIX/drive_c/users/$(prefix_user)/Temp/junk.tmp"
HOLD_PID=

# Another copy's pass for at most $1 seconds, until end_pass; HOLD_PID is its process.
hold_pass() {
  rm -f "$PREFIX/drive_c/vltools/pass-over" "$PREFIX/hold.out"
  (cd "$PREFIX/drive_c" && exec wine 'C:\vltools\winlook.exe' holdpass "$1" 'C:\vltools\pass-over') \
    >"$PREFIX/hold.out" 2>/dev/null &
  HOLD_PID=$!
  wait_for 30 grep -q held "$PREFIX/hold.out" || fail "winlook could not take the pass lock"
}
# That copy's pass ends.
end_pass() {
  touch "$PREFIX/drive_c/vltools/pass-over"
  wait "$HOLD_PID" 2>/dev/null
}
trap 'rc=$?; [ -n "$HOLD_PID" ] && kill "$HOLD_PID" 2>/dev/null; (exit $rc); e2e_teardown' EXIT

mark_wizard_seen
seed_file "$junk"
app_start_in_tray

# 1. Clean beside another copy's pass: the message, and no analysis (Details
#    still explains the category instead of listing what was found).
hold_pass 120
menu_pick 4
wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window"
wait_for 10 shown TForm5a || fail "Clean beside another copy's pass showed no message"
shot 01-already-cleaning
key_in TForm5a Return
wait_for 10 gone TForm5a || fail "the message window did not close"
cleaner_rect
click_at $((LEFT + $(cleaner_link_x))) $((TOP + 70))  # Details of category 1
wait_for 10 shown TForm4b || fail "Details did not explain: an analysis ran beside another copy's pass"
key_in TForm4b Return
wait_for 10 gone TForm4b || fail "the explanation did not close"
echo "Clean beside another copy's pass: message shown, nothing analyzed"
end_pass
tray_click 1  # hides the window: Shutdown shows it again
wait_for 10 gone TForm2a || fail "the cleaner window did not hide"

# 2. Shutdown beside another copy's pass waits for it, then runs.
hold_pass 120
menu_pick 5
wait_for 20 shown TForm2a || fail "Shutdown did not show the cleaner window"
await_pass_start "Shutdown"  # it offers to give up the wait
sleep 3  # a pass beside the other copy's would have cleaned by now: nothing to wait for
app_running || fail "Shutdown powered off beside another copy's pass"
[ -e "$junk" ] || fail "Shutdown cleaned beside another copy's pass"
shot 02-shutdown-waits
end_pass
wait_for 60 app_gone || fail "Shutdown did not run once the other copy's pass had ended"
[ -e "$junk" ] && fail "Shutdown after the wait did not clean"
echo "Shutdown beside another copy's pass: waited, then cleaned and powered off"
echo "PASS: screenshots in $SHOTS"
