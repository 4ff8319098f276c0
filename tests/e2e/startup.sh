#!/usr/bin/env bash
# Start-up as a user sees it: the program sits in the tray, hidden, refuses a
# second copy, and leaves when the uninstall switch asks it to.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup startup "${1:?usage: startup.sh <Vesperlock.exe>}"

mark_wizard_seen
app_start
wait_for 30 app_running || fail "Vesperlock did not start"
wait_for 30 desktop_ready || fail "no virtual desktop"
wait_for 30 tray_icon_drawn || true  # checked below, on the screenshot
shot 01-tray-icon
icon=$(region_colour "$SHOTS/01-tray-icon.png" "$TRAY_X" "$TRAY_Y")
taskbar=$(region_colour "$SHOTS/01-tray-icon.png" 960 "$TRAY_Y")
echo "tray corner: $icon, empty taskbar: $taskbar"
[ "$icon" != "$taskbar" ] || fail "no icon in the tray"
[ -z "$(xdotool search --onlyvisible --name '^Vesperlock$' 2>/dev/null)" ] || fail "a window of the program is visible"

xdotool mousemove "$TRAY_X" "$TRAY_Y"
sleep 2  # the hint shows once the pointer rests; the shot is only looked at
shot 02-tray-hint

# A second copy ends at once and leaves the first one running.
app_run
app_running || fail "the second copy ended the first one"

app_run /uninstall
wait_for 10 app_gone || fail "the uninstall switch did not end the running copy"
shot 03-after-uninstall
echo "PASS: screenshots in $SHOTS"
