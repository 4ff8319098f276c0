#!/usr/bin/env bash
# The setup wizard and the About window as a user meets them in the real
# program: the first start on an empty prefix opens the wizard before
# anything else; closing it at once leaves only the first-run marker and it
# does not come back; the tray menu's "Wizard" saves the categories on page
# 2 ("Options are saved!" once), reloads unsaved boxes when coming back from
# page 3, and page 3 writes the autostart entry and closes, or saves
# silently when nothing about autostart changed; "About" twice opens one
# window. A screenshot of every page, of the message and of the About window.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
app=${1:?usage: wizard.sh <Vesperlock.exe> <winlook.exe>}
look_exe=${2:?usage: wizard.sh <Vesperlock.exe> <winlook.exe>}
e2e_setup wizard "$app"
install_winlook "$look_exe"

SETTINGS='HKCU\Software\Orrinvale\Vesperlock'
RUN='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
EXPECTED_ENTRY='"C:\Vesperlock\Vesperlock.exe"'

main_window_exists() { look exists TForm1 >/dev/null; }

# The values of a key as "name type data" lines, sorted.
values() { reg_query "$1" | awk 'NF >= 3 && $2 ~ /^REG_/ {print}' | sed 's/    */ /g; s/^ //' | sort; }


# "Options are saved!" shows: look at it, then press its "Ok".
acknowledge_message() {
  wait_for 10 shown TForm5a || fail "$1: no message window"
  expect "$1: message windows" "$(look count TForm5a)" 1
  [ -n "${2:-}" ] && still_shot "$2"
  local l t
  read -r l t _ _ < <(look rect TForm5a)
  click_at $((l + 175)) $((t + 175))
  wait_for 10 gone TForm5a || fail "$1: the message window did not close"
}

# A shaped window: its corner shows the desktop, its middle does not.
check_shaped() {
  local png="$SHOTS/$1.png" l t r b
  read -r l t r b < <(look rect "$2")
  local desktop corner
  desktop=$(region_colour "$png" $((l - 10)) $((t + 60)) 2)
  corner=$(region_colour "$png" "$l" "$t" 1)
  expect "$1: the cut top left corner shows the desktop" "$corner" "$desktop"
  [ "$(region_colour "$png" $(((l + r) / 2)) $(((t + b) / 2)) 2)" != "$desktop" ] || fail "$1: nothing drawn"
}

# ---------------------------------------------------------------- first start
wait_for 30 desktop_ready || true
app_start
wait_for 40 shown TForm4 || fail "the first start did not show the wizard"
main_window_exists && fail "the main window exists before the first-run wizard closed"
shown TForm2a && fail "the cleaner window shows beside the first-run wizard"
place TForm4
echo "wizard at $LEFT,$TOP"
still_shot 01-wizard-page1
check_shaped 01-wizard-page1 TForm4
expect "first start: marker written at once" "$(values "$SETTINGS")" "Wizard REG_DWORD 0x0"

wizard_close
wait_for 10 gone TForm4 || fail "the close button did not close the first-run wizard"
wait_for 20 main_window_exists || fail "the start-up did not go on after the wizard"
expect "closed at once: only the marker" "$(values "$SETTINGS")" "Wizard REG_DWORD 0x0"
[ -z "$(value_of "$RUN" Dusklatch)" ] || fail "closed at once: an autostart entry was written"

wait_for 30 tray_icon_drawn || fail "no icon in the tray after the first-run wizard"
menu_pick Close
wait_for 15 app_gone || fail "the tray menu's Close did not end the program"

# ---------------------------------------------------------------- second start: no wizard
app_start
wait_for 40 main_window_exists || fail "the second start did not finish"
look exists TForm4 >/dev/null && fail "the wizard came back at the second start"
wait_for 30 tray_icon_drawn || fail "no icon in the tray at the second start"

# ---------------------------------------------------------------- page 2: Apply, then close
open_wizard_from_menu
wizard_button
expect_page 2 "Next"
expect "page 2 loaded from the default mask" "$(look boxes)" "1111111 0"
wizard_box 2
wizard_box 7
expect "boxes 2 and 7 cleared" "$(look boxes)" "1011110 0"
xdotool mousemove $((LEFT + 200)) $((TOP + 34 + 250))  # off the boxes, so none shows the focus
still_shot 02-wizard-page2
wizard_button
acknowledge_message "page 2 Apply" 03-options-saved
shown TForm4 || fail "page 2 Apply closed the wizard"
expect_page 2 "after page 2 Apply"
expect "page 2 Apply saved the mask" "$(value_of "$SETTINGS" ItemsToDelete)" "1011110"
wizard_close
wait_for 10 gone TForm4 || fail "the close button did not close the wizard"
expect "one message only" "$(look count TForm5a)" 0
[ -z "$(value_of "$RUN" Dusklatch)" ] || fail "page 2 Apply touched autostart"

# ---------------------------------------------------------------- unsaved changes are reloaded
open_wizard_from_menu
wizard_button
expect_page 2 "Next"
expect "page 2 shows the saved mask" "$(look boxes)" "1011110 0"
wizard_box 2
expect "box 2 ticked" "$(look boxes)" "1111110 0"
wizard_next_arrow
expect_page 3 "next arrow"
still_shot 04-wizard-page3
wizard_back
expect_page 2 "back arrow of page 3"
expect "coming back reloads the boxes" "$(look boxes)" "1011110 0"

# ---------------------------------------------------------------- page 3: Start with Windows
wizard_box 2
wizard_next_arrow
expect_page 3 "next arrow"
startup_box
expect "Start with Windows ticked" "$(look boxes)" "1111110 1"
wizard_button
acknowledge_message "page 3 Apply with the box ticked"
wait_for 10 gone TForm4 || fail "page 3 Apply did not close the wizard"
expect "the autostart entry" "$(value_of "$RUN" Dusklatch)" "$EXPECTED_ENTRY"
expect "page 3 Apply saved page 2's boxes" "$(value_of "$SETTINGS" ItemsToDelete)" "1111110"

# Autostart off again: the box comes ticked, the user clears it.
open_wizard_from_menu
wizard_button
expect_page 2 "Next"
wizard_next_arrow
expect_page 3 "next arrow"
expect "the box shows autostart on" "$(look boxes)" "1111110 1"
startup_box
wizard_button
acknowledge_message "page 3 Apply with the box cleared"
wait_for 10 gone TForm4 || fail "page 3 Apply did not close the wizard"
[ -z "$(value_of "$RUN" Dusklatch)" ] || fail "clearing the box left the autostart entry"

# Untouched with autostart off: saved without a message. A message would be
# modal over the wizard and keep it open until answered.
open_wizard_from_menu
wizard_button
expect_page 2 "Next"
wizard_box 1
wizard_next_arrow
expect_page 3 "next arrow"
expect "untouched box, autostart off" "$(look boxes)" "0111110 0"
wizard_button
wait_for 10 gone TForm4 || fail "page 3 Apply did not close the wizard (a message in the way?)"
expect "no message" "$(look count TForm5a)" 0
expect "saved silently" "$(value_of "$SETTINGS" ItemsToDelete)" "0111110"
[ -z "$(value_of "$RUN" Dusklatch)" ] || fail "an autostart entry appeared"

# ---------------------------------------------------------------- About, twice
menu_pick 1
wait_for 15 shown TForm3 || fail "the tray menu's About did not open the About window"
still_shot 05-about
check_shaped 05-about TForm3
menu_pick 1
sleep 1.5  # a second window would have come by now: nothing to wait for
expect "About twice: windows" "$(look count TForm3)" 1
place TForm3
xdotool mousemove $((LEFT + 200)) $((TOP + 207))
sleep 0.3
xdotool mousemove $((LEFT + 202)) $((TOP + 208))
steady_shot 06-about-close-lit
click_at $((LEFT + 202)) $((TOP + 208))
wait_for 10 gone TForm3 || fail "the About window's Close did not close it"
app_running || fail "the program ended"
echo "PASS: screenshots in $SHOTS"
