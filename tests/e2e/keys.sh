#!/usr/bin/env bash
# The keyboard alone: the first-run wizard driven with Tab, Shift+Tab,
# Space and Enter (a box cleared, a Details link followed, Apply, the next
# arrow, Start with Windows, Apply), then the cleaner window (Tab, Shift+Tab to Analyze, Space analyzes,
# Enter removes, Alt+F4 hides it); what a screen reader reads of each, asked
# from another process; screenshots of the focus frame on a check box, a
# link, an arrow and a button.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
app=${1:?usage: keys.sh <Vesperlock.exe> <winlook.exe>}
e2e_setup keys "$app"
install_winlook "${2:?usage: keys.sh <Vesperlock.exe> <winlook.exe>}"

SETTINGS='HKCU\Software\Orrinvale\Vesperlock'
RUN='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
key() { xdotool key --delay 120 "$@"; }
# The line a screen reader gives for the focused control of a window.
focused() { look read "$1" | sed -n 's/^\*//p'; }
focus_is() { [ "$(focused "$1")" = "$2" ]; }
# Waits up to $1 seconds for the focused control to read as $4.
await_focus() { wait_for "$1" focus_is "$3" "$4" || fail "$2: the focus reads '$(focused "$3")', expected '$4'"; }
# The keys are handled by now on an idle machine; a busy one gets a few seconds more.
expect_focus() { await_focus 10 "$@"; }
boxes_are() { [ "$(look boxes)" = "$1" ]; }
expect_boxes() { wait_for 10 boxes_are "$2" || fail "$1: the boxes read '$(look boxes)', expected '$2'"; }

temp="$PREFIX/drive_c/users/$(prefix_user)/Temp"
seed_file "$temp/keys/a.tmp"
seed_file "$temp/keys/b.log"

# ---------------------------------------------------------------- the first-run wizard
wait_for 30 desktop_ready || true
app_start
wait_for 40 shown TForm4 || fail "the first start did not show the wizard"
expect_focus "a new wizard" TForm4 "Next, button"
key Return
expect_page 2 "Enter on page 1"
expect_focus "page 2" TForm4 "Apply, button"
look read TForm4 | sed 's/^/    reads: /'
expect "page 2 read aloud" "$(look read TForm4 | sed -n '1p;8p;15p;16p')" \
  "Files in temporary folders, check box
Details, link
Back, button
Next, button"

key Tab Tab
expect_focus "Tab from Apply wraps to box 1, then box 2" TForm4 "Internet Explorer cache, check box"
key space
expect_boxes "Space cleared box 2" "1011111 0"
still_shot 01-box-focused
key Tab Tab Tab Tab Tab Tab
expect_focus "Tab past box 7" TForm4 "Details, link"
still_shot 02-link-focused
key shift+Tab
expect_focus "Shift+Tab" TForm4 "Temporary registry values, check box"
key Tab
expect_focus "Tab back to the first link" TForm4 "Details, link"
# Enter on a focused link follows it: the first category's information.
key Return
wait_for 10 shown TForm4b || fail "Enter on a focused Details link did not open the category's information"
key_in TForm4b Escape
wait_for 10 gone TForm4b || fail "Esc did not close the information window"
expect_focus "back from the information window" TForm4 "Details, link"
key shift+Tab
expect_focus "Shift+Tab from the link" TForm4 "Temporary registry values, check box"

key Return
wait_for 10 shown TForm5a || fail "Enter on page 2 did not apply"
expect "Enter applied page 2" "$(value_of "$SETTINGS" ItemsToDelete)" "1011111"
key Return
wait_for 10 gone TForm5a || fail "Enter did not close the message"
expect_page 2 "after Apply"

key Tab Tab Tab Tab Tab Tab Tab Tab Tab
expect_focus "Tab to the next arrow" TForm4 "Next, button"
still_shot 03-arrow-focused
key space
expect_page 3 "Space on the next arrow"
key Tab
expect_focus "Tab from Apply to the box" TForm4 "Start with Windows, check box"
key space
expect_boxes "Space ticked Start with Windows" "1011111 1"
key shift+Tab
expect_focus "Shift+Tab from the box wraps to Apply" TForm4 "Apply, button"
still_shot 04-button-focused
key Return
wait_for 10 shown TForm5a || fail "Enter on page 3 did not apply"
key Return
wait_for 10 gone TForm4 || fail "page 3's Apply did not close the wizard"
expect "the autostart entry" "$(value_of "$RUN" Dusklatch)" '"C:\Vesperlock\Vesperlock.exe"'
expect "the mask from page 2" "$(value_of "$SETTINGS" ItemsToDelete)" "1011111"

# ---------------------------------------------------------------- the cleaner window
wait_for 20 look exists TForm1 || fail "the start-up did not go on after the wizard"
wait_for 30 tray_icon_drawn || fail "no icon in the tray after the wizard"
tray_click 1
wait_for 15 shown TForm2a || fail "a click on the tray icon did not show the cleaner window"
# The window comes to the front; a click on its title band gives it the keyboard.
read -r l t _ _ < <(look rect TForm2a)
click_at $((l + 300)) $((t + 10))
expect_focus "the cleaner window" TForm2a "Analyze, button"
expect "the cleaner window read aloud" "$(look read TForm2a | sed 's/^\*//' | sort | uniq -c | sed 's/^ *//')" \
  "1 Analyze, button
1 Close, button
7 Details, link
1 Shutdown, button"
key Tab
expect_focus "Tab" TForm2a "Shutdown, button"
key Tab
still_shot 05-close-focused
key shift+Tab shift+Tab
expect_focus "Shift+Tab back to Analyze" TForm2a "Analyze, button"
still_shot 06-analyze-focused
key space
await_focus 30 "Space analyzed" TForm2a "Remove, button"
still_shot 07-remove-focused
key Return
await_focus 30 "Enter removed" TForm2a "Analyze, button"
[ -e "$temp/keys/a.tmp" ] && fail "Enter did not remove the temporary files"
key alt+F4
wait_for 10 gone TForm2a || fail "Alt+F4 did not hide the cleaner window"
app_running || fail "Alt+F4 on the cleaner window ended the program"
echo "PASS: screenshots in $SHOTS"
