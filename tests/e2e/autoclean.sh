#!/usr/bin/env bash
# Automatic cleaning from the tray, as a user sets it up: "Automatic
# cleaning…" opens its window; ticking "Every day at" and typing a time a
# minute ahead stores the choice as the window closes; at that time the tray
# program cleans by itself (no window): the old temporary file goes, the one
# changed in the last 24 hours stays, the log says "Started by: automatic
# cleaning" and counts the kept one, and the notice tells what was freed.
# Then the low-space notice with a made-up free space. The program's wall
# clock is moved two days ahead (VESPERLOCK_TEST_CLOCK_SHIFT); the shift never
# moves the young files' cutoff, so the old file is dated three days back
# (Wine gives a file its write time as its creation time) and the young one
# an hour back.
# Screenshots of the window at 96 and 144 dots per inch.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
usage="usage: autoclean.sh <Vesperlock.exe> <winlook.exe>"
e2e_setup autoclean "${1:?$usage}"
install_winlook "${2:?$usage}"

SETTINGS='HKCU\Software\Orrinvale\Vesperlock'
set_value() { wine reg add "$SETTINGS" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1 || fail "could not store $1"; }
temp="$PREFIX/drive_c/users/$(prefix_user)/Temp"
old="$temp/vl-auto-old.tmp"
young="$temp/vl-auto-young.tmp"
SHIFT=$((2 * 24 * 3600))
export VESPERLOCK_TEST_CLOCK_SHIFT=$SHIFT
window_rect() { read -r LEFT TOP _ _ < <(look rect VesperlockAutoClean) || fail "no automatic-cleaning window"; }
notice_is() { look tips | grep -q -- "$1"; }

mark_wizard_seen
set_value ItemsToDelete 1000000  # temporary files only: a short run
seed_file "$old"
seed_file "$young"
touch -m -d "@$(($(date +%s) - 3 * 24 * 3600))" "$old"
touch -m -d "@$(($(date +%s) - 3600))" "$young"  # written an hour ago
app_start_in_tray

# 1. The window from the tray menu: Off by default, the line about the last
# run, the note that nothing runs while Vesperlock does not.
menu_pick AutoClean
wait_for 15 shown VesperlockAutoClean || fail "the tray menu's Automatic cleaning did not open its window"
expect "caption" "$(look text VesperlockAutoClean)" "Automatic cleaning"
read_out=$(look read VesperlockAutoClean)
echo "read aloud: $read_out"
grep -q 'No automatic cleaning has run yet' <<<"$read_out" || fail "the last-run line is not read out: $read_out"
grep -q 'nothing runs while it is not running' <<<"$read_out" || fail "the note is not read out: $read_out"
grep -q 'Close, button' <<<"$read_out" || fail "no Close button read out: $read_out"
still_shot 01-window-96dpi

# 2. "Every day at" a minute ahead of the program's clock, then Esc.
ahead=$(($(date +%s) + SHIFT + 90))
at=$(date -d "@$ahead" +%H:%M)
window_rect
click_at $((LEFT + 32)) $((TOP + 96))         # the "Every day at" box
click_at $((LEFT + 176)) $((TOP + 95))        # its time
xdotool key --delay 80 End shift+Home BackSpace
xdotool type --delay 80 "$at"
still_shot 02-daily-chosen
xdotool key Escape
wait_for 10 gone VesperlockAutoClean || fail "Esc did not close the window"
expect "the stored choice" "$(value_of "$SETTINGS" AutoClean)" "daily $at"
echo "daily at $at (program clock)"

# 3. At that time the tray cleans by itself.
log_written() { [ -n "$(newest_log)" ]; }
wait_for 240 log_written || fail "no automatic cleaning ran at $at"
log=$(newest_log)
log_text "$log" | grep -qx 'Started by: automatic cleaning' || fail "the log does not say who started it: $(log_text "$log")"
log_text "$log" | grep -qx '  1 item kept: changed in the last 24 hours' ||
  fail "the log does not count the young file: $(log_text "$log")"
log_text "$log" | grep -q 'vl-auto-old.tmp' || fail "the log does not name the old file"
[ -e "$old" ] && fail "the old temporary file was not cleaned"
[ -e "$young" ] || fail "the file changed in the last 24 hours was cleaned"
wait_for 20 notice_is '^Automatic cleaning: .* cleaned, .* freed$' || fail "no notice (tips: $(look tips | tr '\n' '|'))"
shot 03-notice
app_running || fail "the program ended after its automatic cleaning"
[ -n "$(value_of "$SETTINGS" AutoCleanLastRun)" ] || fail "the run is not recorded"

# 4. The window now says when it ran and offers its log.
menu_pick AutoClean
wait_for 15 shown VesperlockAutoClean || fail "the window did not open again"
read_out=$(look read VesperlockAutoClean)
grep -q 'The last automatic cleaning ran on .*freed\.' <<<"$read_out" || fail "no last-run line: $read_out"
grep -q 'Open the log of that cleaning, link' <<<"$read_out" || fail "no link to its log: $read_out"
still_shot 04-after-run
xdotool key Escape
wait_for 10 gone VesperlockAutoClean || fail "Esc did not close the window"
menu_pick Close
wait_for 20 app_gone || fail "the program did not close"

# 5. The low-space notice: 1.2 GB free below a limit of 5 GB, at start.
set_value LowSpaceNoticeGB 5
VESPERLOCK_TEST_FREE_BYTES=1288490189 app_start_in_tray
wait_for 30 notice_is '^Drive C: has only 1.2 GB free. Click to clean.$' ||
  fail "no low-space notice (tips: $(look tips | tr '\n' '|'))"
shot 05-low-space
menu_pick Close
wait_for 20 app_gone || fail "the program did not close"

# 6. The window at 144 dots per inch.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "could not set LogPixels"
wineserver -k  # this prefix's own server: the next start reads the setting
app_start_in_tray
menu_pick AutoClean
wait_for 15 shown VesperlockAutoClean || fail "the window did not open at 144 dpi"
still_shot 06-window-144dpi
xdotool key Escape
echo "PASS: screenshots in $SHOTS"
