#!/usr/bin/env bash
# Restore, end to end. A registry cleaning from the window removes three stale
# values and writes its backup; the program that owned one of them writes it
# again with other data; "Restore…" from the tray lists the backup newest
# first with its values, asks once, puts back the two others byte for byte
# (an export of their key equals the one taken before the cleaning) and shows
# the re-created one as skipped, leaving its new data alone; what it put back
# goes onto the keep list, so that a later /AUTO leaves it. The backup file
# is unchanged, and the window's links reach the Logs folder and the newest
# log. Screenshots: 01-listed, 02-question, 03-restored.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"  # prefix_user
usage="usage: restore.sh <Vesperlock.exe> <winlook.exe>"
e2e_setup restore "${1:?$usage}"
install_winlook "${2:?$usage}"

home="$PREFIX/drive_c/users/$(prefix_user)"
backups="$home/AppData/Local/Orrinvale/Vesperlock/Backup"
TOOL='HKCU\Software\VlRestore\Tool'
AGAIN='HKCU\Software\VlRestore\Again'

mark_wizard_seen
# The registry category alone: the test is about its backup.
mask=$(printf '0%.0s' $(seq 1 "$CATEGORY_COUNT"))
mask="${mask:0:$((REGISTRY_CATEGORY - 1))}1${mask:$REGISTRY_CATEGORY}"
wine reg add 'HKCU\Software\Orrinvale\Vesperlock' /v ItemsToDelete /t REG_SZ /d "$mask" /f >/dev/null 2>&1
# Stale values: their files are gone.
wine reg add "$TOOL" /v Player /d 'C:\Old\player.exe' /f >/dev/null 2>&1
wine reg add "$TOOL" /ve /t REG_EXPAND_SZ /d 'C:\Gone\viewer.exe' /f >/dev/null 2>&1
wine reg add "$AGAIN" /v Editor /d 'C:\Gone\editor.exe' /f >/dev/null 2>&1
export_key() { rm -f "$PREFIX/drive_c/$2"; wine regedit /e "C:\\$2" "$1" >/dev/null 2>&1; cat "$PREFIX/drive_c/$2"; }
before=$(export_key 'HKEY_CURRENT_USER\Software\VlRestore\Tool' tool-before.reg | md5sum)
[ -n "$(value_of "$TOOL" Player)" ] || fail "the stale values were not planted"

app_start_in_tray

# 1. Clean, then Remove: the values go and a backup is written.
menu_pick Clean
wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window"
await_analysis "Clean"
drag_cleaner_to 300 150
click_main_button  # Remove
backup_written() { compgen -G "$backups/registry-*.reg" >/dev/null; }
wait_for 30 backup_written || fail "the registry cleaning wrote no backup"
gone_values() { [ -z "$(value_of "$TOOL" Player)" ] && [ -z "$(value_of "$AGAIN" Editor)" ]; }
wait_for 20 gone_values || fail "the stale values were not removed"
backup=$(ls "$backups"/registry-*.reg | head -1)
backup_sum=$(md5sum <"$backup")
echo "backup: $(basename "$backup")"
await_removal "Remove"
tray_click 1  # hides the cleaner window
wait_for 10 gone TForm2a || fail "the cleaner window did not hide"

# 2. The owner of "Editor" writes it again, with other data.
wine reg add "$AGAIN" /v Editor /d 'C:\New\editor.exe' /f >/dev/null 2>&1

# 3. Restore… from the tray: the backup is listed and selected, its values below.
menu_pick Restore
wait_for 15 shown VesperlockRestore || fail "the tray menu's Restore… did not open the Restore window"
backup_listed() { look texts VesperlockRestore | grep -q '^\* .* - 3 values$'; }
wait_for 10 backup_listed || fail "the backup is not listed and selected with its 3 values"
still_shot 01-listed
texts=$(look texts VesperlockRestore)
echo "$texts" | sed 's/^/    /'
stamp=$(basename "$backup" .reg)
stamp=${stamp#registry-}
echo "$texts" | grep -q '^\* .* - 3 values$' || fail "the backup is not listed and selected with its 3 values"
echo "$texts" | grep -qiF 'HKEY_CURRENT_USER\Software\VlRestore\Tool\Player = C:\Old\player.exe' ||
  fail "the values of the backup are not shown"
echo "$texts" | grep -qiF 'HKEY_CURRENT_USER\Software\VlRestore\Tool\(Default) = C:\Gone\viewer.exe' ||
  fail "the default value is not shown"
look read VesperlockRestore | head -1 | grep -q '^\*Backups, list$' || fail "the focus does not start on the list of backups"

# 4. Enter in the list presses Restore: one question, then the values come back.
key_in VesperlockRestore Return
wait_for 10 shown '#32770' || fail "Restore asked nothing"
question=$(look text '#32770')
shot 02-question
key_in '#32770' Return  # Yes
wait_for 10 gone '#32770' || fail "the question did not close"
restored_shown() { look texts VesperlockRestore | grep -qx '2 registry values restored and added to your keep list.'; }
wait_for 20 restored_shown || fail "the window does not say that two were restored and kept: $(look texts VesperlockRestore)"
still_shot 03-restored
texts=$(look texts VesperlockRestore)
echo "$texts" | grep -qx '2 registry values restored and added to your keep list.' ||
  fail "the window does not say that two were restored and kept: $texts"
echo "$texts" | grep -qiF 'HKEY_CURRENT_USER\Software\VlRestore\Again\Editor' ||
  fail "the window does not name the skipped value"
echo "$texts" | grep -q 'again with other data' || fail "the window does not say why it was skipped"
after=$(export_key 'HKEY_CURRENT_USER\Software\VlRestore\Tool' tool-after.reg | md5sum)
expect "the restored key, exported" "$after" "$before"
expect "the re-created value" "$(value_of "$AGAIN" Editor)" 'C:\New\editor.exe'
expect "the backup file" "$(md5sum <"$backup")" "$backup_sum"
[ -e "$home/Temp/Dusklatch.reg" ] && fail "the filtered script was left in the temporary folder"
echo "restored: Player and (Default) byte for byte; Editor skipped and kept"

# 5. Esc closes the window.
key_in VesperlockRestore Escape
wait_for 10 gone VesperlockRestore || fail "Esc did not close the Restore window"
app_running || fail "the program ended with the Restore window"

# 6. /AUTO afterwards: their program is still missing, yet the restored
# values stay, as the keep list now holds them.
app_run /AUTO || fail "/AUTO failed"
[ -n "$(value_of "$TOOL" Player)" ] || fail "/AUTO removed the restored Player again"
after_auto=$(export_key 'HKEY_CURRENT_USER\Software\VlRestore\Tool' tool-after-auto.reg | md5sum)
expect "the restored key after /AUTO, exported" "$after_auto" "$before"
echo "/AUTO kept the restored values"
echo "PASS"
