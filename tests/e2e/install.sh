#!/usr/bin/env bash
# The release as a Windows user gets it: the package's checksums and the
# portable zip; a silent install into a fresh prefix (files, Start-menu
# shortcut, entry in the list of installed programs); the installed program
# started through its shortcut; "Help" from the tray menu opening the help
# file in the help viewer (screenshot); and, with autostart on and the
# program running, the silent uninstall from the entry's quiet uninstall
# command: the autostart value goes, the running copy ends, nothing of the
# product remains but the user's settings, logs and registry backups, with a
# mark that brings "Start with Windows" back. Then the installer's pages and
# its finish page, which starts Vesperlock, whose first start puts the
# autostart value back; the uninstaller's pages with "Remove my settings"
# while the help viewer holds the help file (no "Space required"; the logs go,
# the backups and a file of the user's stay, the finish page says where the
# backups are and that the help file and its folder go when Windows restarts,
# and only they are left for the restart, which removes them); and
# the silent uninstall that also removes the backups; and a logs folder that
# is a link, through which nothing is deleted. The keep list survives an
# install over the installed program and an uninstall that keeps the
# settings; "Remove my settings" exports it to a new file in Documents (never
# over a file of the user's) that imports it again, and exports nothing when
# there are no entries. Last, the pages again at 144 dots per inch.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
usage='usage: install.sh <Vesperlock-Setup-x.y.z.exe> <winlook.exe>'
setup=${1:?$usage}
look_exe=${2:?$usage}
release_dir=$(cd "$(dirname "$setup")" && pwd)
version=$(basename "$setup" | sed -n 's/^Vesperlock-Setup-\(.*\)\.exe$/\1/p')
[ -n "$version" ] || { echo "cannot read the version from $setup" >&2; exit 1; }

# The release package, before any Wine: its sums verify, the zip holds the four files.
(cd "$release_dir" && sha256sum -c SHA256SUMS) || { echo "FAIL: SHA256SUMS does not verify" >&2; exit 1; }
grep -q " Vesperlock-Setup-$version.exe\$" "$release_dir/SHA256SUMS" &&
  grep -q " Vesperlock-$version-portable.zip\$" "$release_dir/SHA256SUMS" ||
  { echo "FAIL: SHA256SUMS does not cover the installer and the zip" >&2; exit 1; }
zip_files=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' \
  "$release_dir/Vesperlock-$version-portable.zip")
[ "$zip_files" = "$(printf '%s\n' LICENSE.txt README.txt Vesperlock.chm Vesperlock.exe)" ] ||
  { echo "FAIL: the portable zip holds: $zip_files" >&2; exit 1; }

# The shipped installer is a 32-bit program. A host that cannot start 32-bit
# programs runs the 64-bit test installer of the 64-bit build, which writes
# the machine's keys in the 64-bit view; it checks the package only when given
# a 32-bit installer.
machine=$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(4096)
print(hex(struct.unpack_from("<H", d, struct.unpack_from("<I", d, 0x3c)[0] + 4)[0]))' "$setup")
if [ "$machine" = 0x8664 ]; then
  VIEW=/reg:64 OTHER_VIEW=/reg:32
elif host_runs_32bit; then
  VIEW=/reg:32 OTHER_VIEW=/reg:64
else
  echo "SKIP: this host cannot start 32-bit programs; the package was checked, the installer not run"
  exit 77
fi

# The program's own copy that e2e_setup places under C:\Vesperlock is not used here.
e2e_setup install "$look_exe"
rm -rf "$PREFIX/drive_c/Vesperlock"
mkdir -p "$PREFIX/drive_c/vltest"
cp "$setup" "$PREFIX/drive_c/vltest/Vesperlock-Setup.exe"
install_winlook "$look_exe"

# A 32-bit installer installs into the 32-bit program folder, a 64-bit one
# into the 64-bit folder.
PROGRAMS='Program Files (x86)'
[ "$machine" = 0x8664 ] && PROGRAMS='Program Files'
DIR_WIN="C:\\$PROGRAMS\\Orrinvale\\Vesperlock"
DIR="$PREFIX/drive_c/$PROGRAMS/Orrinvale/Vesperlock"
MAKER_DIR="$PREFIX/drive_c/$PROGRAMS/Orrinvale"
LINK="$PREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesperlock.lnk"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesperlock'
RUN='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
SETTINGS='HKCU\Software\Orrinvale\Vesperlock'
KEEP="$SETTINGS\Keep"

in_c() { (cd "$PREFIX/drive_c" && wine "$@") 2>/dev/null; }
key_exists() { wine reg query "$@" >/dev/null 2>&1; }
# What Windows deletes at its next start, a path a line ("\\??\\" and a
# folder's closing backslash taken off), but for the copy of the uninstaller
# that ran from the temporary folder, which leaves itself so.
pending_at_restart() {
  reg_query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations |
    sed -n 's/^ *PendingFileRenameOperations *REG_MULTI_SZ *//p' | sed 's/\\0/\n/g' | sed '/^$/d' |
    sed 's/^\\??\\//; s/\\*$//' | grep -v '^C:\\users\\[^\\]*\\Temp\\~nsu[^\\]*\.tmp'
}
# The texts a page of the installer or uninstaller shows, one a line.
page_texts() { look captions '#32770'; }

# Processes of this prefix whose command line matches a pattern.
prefix_pids() {
  local pid
  for pid in $(pgrep -f "$1"); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$PREFIX" && echo "$pid"
  done
}
installed_running() { [ -n "$(prefix_pids 'Orrinvale\\Vesperlock\\Vesperlock\.exe')" ]; }
installed_gone() { ! installed_running; }
viewer_running() { [ -n "$(prefix_pids 'hh\.exe')" ]; }
viewer_gone() { ! viewer_running; }
nothing_installed() { [ ! -e "$DIR" ] && [ ! -e "$MAKER_DIR" ]; }

# The keep list as the program stores it: one value per entry, its name the
# path (or Key\Name), its data the kind.
KEEP_NAMES=('C:\vltest\kept folder' 'C:\vltest\kept.txt' 'HKEY_CURRENT_USER\SOFTWARE\Tool\Last')
KEEP_KINDS=(Folder File Value)
seed_keep_list() {
  local i
  for i in 0 1 2; do
    wine reg add "$KEEP" /v "${KEEP_NAMES[$i]}" /t REG_SZ /d "${KEEP_KINDS[$i]}" /f >/dev/null 2>&1 ||
      fail "could not write the keep entry ${KEEP_NAMES[$i]}"
  done
}
# Fails unless every entry is stored with its kind.
expect_keep_list() {
  local i
  for i in 0 1 2; do
    expect "$1: keep entry ${KEEP_NAMES[$i]}" "$(string_of "$KEEP" "${KEEP_NAMES[$i]}")" "${KEEP_KINDS[$i]}"
  done
}
DOCS="$PREFIX/drive_c/users/$(prefix_user)/Documents"
DOCS_WIN="C:\\users\\$(prefix_user)\\Documents"
exports() { ls "$DOCS" 2>/dev/null | grep -c '^Vesperlock keep list.*\.reg$'; }
# An exported keep list: reg.exe's UTF-16 text with every entry and its kind.
expect_exported() {
  local file=$1 text i
  [ -s "$file" ] || fail "no keep list exported to $file"
  text=$(iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r') || fail "$file is not UTF-16 text"
  grep -qF '[HKEY_CURRENT_USER\Software\Orrinvale\Vesperlock\Keep]' <<<"$text" ||
    fail "$file does not name the keep list's key: $text"
  for i in 0 1 2; do
    grep -qF "\"${KEEP_NAMES[$i]//\\/\\\\}\"=\"${KEEP_KINDS[$i]}\"" <<<"$text" ||
      fail "$file lacks the entry ${KEEP_NAMES[$i]}: $text"
  done
}


# 1. Silent install, as the prefix's user.
echo "step 1"
in_c 'C:\vltest\Vesperlock-Setup.exe' /S || fail "the silent install failed (exit code $?)"
for f in Vesperlock.exe Vesperlock.chm LICENSE.txt Uninstall.exe; do
  [ -s "$DIR/$f" ] || fail "$f was not installed into $DIR_WIN"
done
[ "$(ls "$DIR" | sort | tr '\n' ' ')" = "LICENSE.txt Uninstall.exe Vesperlock.chm Vesperlock.exe " ] ||
  fail "unexpected files in the install folder: $(ls "$DIR" | tr '\n' ' ')"
cmp -s "$DIR/LICENSE.txt" "$(dirname "$0")/../../LICENSE" || fail "the installed licence differs from LICENSE"
[ -s "$LINK" ] || fail "no Start-menu shortcut for all users"
grep -qa 'Vesperlock.exe' "$LINK" || fail "the shortcut does not name Vesperlock.exe"

key_exists "$UNINSTALL_KEY" "$VIEW" || fail "no entry in the list of installed programs"
expect DisplayName "$(value_of "$UNINSTALL_KEY" DisplayName $VIEW)" "Vesperlock"
expect DisplayVersion "$(value_of "$UNINSTALL_KEY" DisplayVersion $VIEW)" "$version"
expect Publisher "$(value_of "$UNINSTALL_KEY" Publisher $VIEW)" "Orrinvale"
expect DisplayIcon "$(value_of "$UNINSTALL_KEY" DisplayIcon $VIEW)" "$DIR_WIN\\Vesperlock.exe,0"
expect InstallLocation "$(value_of "$UNINSTALL_KEY" InstallLocation $VIEW)" "$DIR_WIN"
expect UninstallString "$(value_of "$UNINSTALL_KEY" UninstallString $VIEW)" "\"$DIR_WIN\\Uninstall.exe\""
quiet=$(value_of "$UNINSTALL_KEY" QuietUninstallString $VIEW)
expect QuietUninstallString "$quiet" "\"$DIR_WIN\\Uninstall.exe\" /S"
expect NoModify "$(value_of "$UNINSTALL_KEY" NoModify $VIEW)" "0x1"
expect NoRepair "$(value_of "$UNINSTALL_KEY" NoRepair $VIEW)" "0x1"
size_kb=$(($(value_of "$UNINSTALL_KEY" EstimatedSize $VIEW)))
disk_kb=$(($(cat "$DIR"/* | wc -c) / 1024))
[ "$size_kb" -ge $((disk_kb * 9 / 10)) ] && [ "$size_kb" -le $((disk_kb * 11 / 10 + 8)) ] ||
  fail "EstimatedSize is $size_kb KB for $disk_kb KB of files"
echo "installed into $DIR_WIN, $size_kb KB"

# 1b. An install over the installed program, as an update: the keep list stays.
echo "step 1b"
mkdir -p "$DOCS"
seed_keep_list
in_c 'C:\vltest\Vesperlock-Setup.exe' /S || fail "the install over the installed program failed (exit code $?)"
[ -s "$DIR/Vesperlock.exe" ] || fail "the install over the installed program left no Vesperlock.exe"
expect_keep_list "after an update"

# 2. The installed program, started through its Start-menu shortcut.
echo "step 2"
mark_wizard_seen
(cd "$PREFIX/drive_c" && wine start /unix "$LINK") >/dev/null 2>&1
wait_for 30 installed_running || fail "the shortcut did not start the installed Vesperlock"
wait_for 30 desktop_ready || true
wait_for 20 look exists TForm1 || fail "the installed Vesperlock has no main window"
wait_for 30 tray_icon_drawn || fail "no icon in the tray"

# 3. Help from the tray menu opens the installed help file in the help viewer.
# The viewer's caption is the title compiled into the file and its contents
# tree lists the file's topics; the pages themselves stay blank here, since
# the tests' prefixes run without Wine's HTML engine.
echo "step 3"
menu_pick 2
wait_for 30 shown 'HH Parent' || fail "Help opened no help viewer"
expect "help viewer caption" "$(look text 'HH Parent')" "Vesperlock Help"
pid=$(prefix_pids 'hh\.exe' | head -n1)
[ -n "$pid" ] || fail "no help viewer process"
tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qF "$DIR_WIN\\Vesperlock.chm" ||
  fail "the help viewer was not given the installed help file: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
gone TForm5a || fail "Help showed a message instead of the help file"
still_shot 01-help-viewer
# Close the viewer with the close box of its title bar.
read -r _ top right _ < <(look rect 'HH Parent')
xdotool mousemove $((right - 12)) $((top + 12)) click 1
wait_for 20 viewer_gone || fail "the help viewer did not close"
installed_running || fail "Vesperlock ended with the help viewer"

# The user's data: cleaning logs and registry backups as the program names
# them, and a file of the user's own among the logs.
DATA="$PREFIX/drive_c/users/$(prefix_user)/AppData/Local/Orrinvale/Vesperlock"
seed_data() {
  mkdir -p "$DATA/Logs" "$DATA/Backup"
  printf 'log\r\n' >"$DATA/Logs/clean-20261215-184200.txt"
  printf 'log\r\n' >"$DATA/Logs/clean-20261216-090000.txt"
  printf 'Windows Registry Editor Version 5.00\r\n' >"$DATA/Backup/registry-20261215-184200.reg"
}
seed_data
printf 'mine\n' >"$DATA/Logs/notes.txt"
logs_left() { ls "$DATA/Logs" 2>/dev/null | grep -c '^clean-'; }
backups_left() { ls "$DATA/Backup" 2>/dev/null | grep -c '^registry-'; }

# 4. Autostart on, as the wizard writes it, and the program running: uninstall
# with the entry's quiet uninstall command.
echo "step 4"
wine reg add "$RUN" /v Dusklatch /t REG_SZ /d "\"$DIR_WIN\\Vesperlock.exe\"" /f >/dev/null 2>&1
expect "autostart value" "$(value_of "$RUN" Dusklatch)" "\"$DIR_WIN\\Vesperlock.exe\""
[[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is not a quoted path with arguments"
uninstaller=${BASH_REMATCH[1]}
# The uninstaller copies itself to the temporary folder, starts that copy and
# returns; the copy does the work.
in_c "$uninstaller" ${BASH_REMATCH[2]} || fail "the uninstaller failed to start (exit code $?)"
wait_for 60 nothing_installed || fail "the uninstall left files behind: $(find "$MAKER_DIR" 2>/dev/null | tr '\n' ' ')"
wait_for 20 installed_gone || fail "the running Vesperlock did not end"
[ -z "$(value_of "$RUN" Dusklatch)" ] || fail "the autostart value is still there"
[ ! -e "$LINK" ] || fail "the Start-menu shortcut is still there"
key_exists "$UNINSTALL_KEY" "$VIEW" && fail "the entry in the list of installed programs is still there"
key_exists "$UNINSTALL_KEY" "$OTHER_VIEW" && fail "an entry appeared in the other view of the list of installed programs"
expect "settings kept" "$(value_of "$SETTINGS" Wizard)" "0x0"
expect "the mark that brings autostart back" "$(value_of "$SETTINGS" RestoreAutostart)" "0x1"
expect "logs kept" "$(logs_left)" 2
expect "backups kept" "$(backups_left)" 1
expect_keep_list "after an uninstall that keeps the settings"
expect "keep lists exported by an uninstall that keeps the settings" "$(exports)" 0

# 5. The installer with its pages, as a user clicks through it: Next, Next
# (the licence is there to read, nothing to agree to), Install, then Finish with "Start Vesperlock now" ticked, as it is by default.
echo "step 5"
(cd "$PREFIX/drive_c" && exec wine 'C:\vltest\Vesperlock-Setup.exe') >/dev/null 2>&1 &
setup_pid=$!
installer_shown() { [ "$(look text '#32770')" = "Vesperlock $version Setup" ]; }
wait_for 30 installer_shown || fail "the installer's window did not show"
for page in welcome licence folder; do
  sleep 1.5
  [ "$page" = welcome ] && shot 01a-welcome-page
  [ "$page" = licence ] && shot 01b-licence-page
  xdotool key Return
done
wait_for 60 test -s "$DIR/Uninstall.exe" || fail "the installer with pages installed nothing"
sleep 2
shot 02-finish-page
xdotool key Return
wait_for 30 installed_running || fail "the finish page did not start Vesperlock"
wait "$setup_pid" || fail "the installer with pages ended with exit code $?"
expect "installed by the pages" "$(value_of "$UNINSTALL_KEY" InstallLocation $VIEW)" "$DIR_WIN"
# The settings were kept with "Start with Windows" on: the first start puts
# the autostart value back, for the program where it now lies.
autostart_back() { [ "$(value_of "$RUN" Dusklatch)" = "\"$DIR_WIN\\Vesperlock.exe\"" ]; }
wait_for 30 autostart_back ||
  fail "the first start after the reinstall did not put autostart back: '$(value_of "$RUN" Dusklatch)'"
[ -z "$(value_of "$SETTINGS" RestoreAutostart)" ] || fail "the mark that brought autostart back is still there"

# 6. The uninstaller with its pages and "Remove my settings" ticked (by its
# switch, which a silent uninstall uses too): the settings and the program's
# logs go; the backups and the user's own file stay, and the finish page says
# where the backups are.
# (The uninstaller's caption ends with a space.)
echo "step 6"
# A file of the user's with the name the export would take first.
printf 'mine\r\n' >"$DOCS/Vesperlock keep list.reg"
# The help viewer, opened from the tray, holds the installed help file.
wait_for 30 tray_icon_drawn || fail "the reinstalled Vesperlock has no icon in the tray"
menu_pick 2
wait_for 30 shown 'HH Parent' || fail "Help opened no help viewer"
uninstaller_shown() { [[ "$(look text '#32770')" == "Vesperlock $version Uninstall"* ]]; }
uninstaller_gone() { ! uninstaller_shown; }
in_c "$DIR_WIN\Uninstall.exe" /REMOVESETTINGS || fail "the uninstaller with pages failed to start"
wait_for 90 uninstaller_shown || fail "the uninstaller's window did not show"
sleep 1.5
xdotool key Return
sleep 2
shot 03-uninstall-components
texts=$(page_texts)
grep -qF 'Your settings, cleaning logs and registry backups stay' <<<"$texts" ||
  fail "the uninstaller is not on its components page: $texts"
grep -qi 'space' <<<"$texts" && fail "the uninstaller's components page speaks of space: $texts"
xdotool key Return
# Only the help file in use is left, in its folder.
only_help_left() { [ "$(ls "$DIR" 2>/dev/null | tr '\n' ' ')" = "Vesperlock.chm " ]; }
wait_for 60 only_help_left || fail "the uninstall with pages left: $(find "$MAKER_DIR" 2>/dev/null | tr '\n' ' ')"
sleep 3
shot 04-uninstall-finish
texts=$(page_texts)
grep -qxF "Vesperlock.chm was in use and will be removed when Windows restarts, with the folder $DIR_WIN." \
  <<<"$texts" ||
  fail "the finish page does not say that the help file goes at the restart: $texts"
xdotool key Return
wait_for 20 uninstaller_gone || fail "the uninstaller's finish page did not close"
# What waits for the restart: the help file, the install folder and the
# maker's folder that the installer made, nothing else (but the copy of the
# uninstaller that ran from the temporary folder, which removes itself so).
pending=$(pending_at_restart)
expected_pending=$(printf '%s\n' "$DIR_WIN\Vesperlock.chm" "$DIR_WIN" "C:\\$PROGRAMS\\Orrinvale")
[ "$(sort <<<"$pending")" = "$(sort <<<"$expected_pending")" ] ||
  fail "left for the restart: $pending; expected $expected_pending"
key_exists "$SETTINGS" && fail "Remove my settings left the settings key"
expect "logs after Remove my settings" "$(logs_left)" 0
[ -s "$DATA/Logs/notes.txt" ] || fail "Remove my settings removed a file of the user's among the logs"
expect "backups after Remove my settings" "$(backups_left)" 1
expect "the user's file in Documents" "$(cat "$DOCS/Vesperlock keep list.reg")" "$(printf 'mine\r')"
expect_exported "$DOCS/Vesperlock keep list (2).reg"
expect "keep lists exported" "$(exports)" 2
# The viewer is closed and Windows restarts: the help file and the folders go.
read -r _ top right _ < <(look rect 'HH Parent')
xdotool mousemove $((right - 12)) $((top + 12)) click 1
wait_for 20 viewer_gone || fail "the help viewer did not close"
wineserver -k
in_c wineboot -r
wait_for 30 nothing_installed || fail "the restart left: $(find "$MAKER_DIR" 2>/dev/null | tr '\n' ' ')"

# 7. Silent install, then the silent uninstall with both boxes' switches:
# the logs and the backups go, and with them every empty data folder.
echo "step 7"
rm "$DATA/Logs/notes.txt"
seed_data
in_c 'C:\vltest\Vesperlock-Setup.exe' /S || fail "the second silent install failed (exit code $?)"
# After the reinstall the exported file brings the keep list back.
key_exists "$KEEP" && fail "the keep list is there before its import"
in_c reg import "$DOCS_WIN\Vesperlock keep list (2).reg" || fail "the exported keep list did not import"
expect_keep_list "imported after a reinstall"
in_c "$DIR_WIN\Uninstall.exe" /S /REMOVESETTINGS /REMOVEBACKUPS || fail "the silent uninstall failed to start"
wait_for 60 nothing_installed || fail "the silent uninstall left files behind"
wait_for 20 test ! -e "$DATA" || fail "the data folder is still there: $(find "$DATA" | tr '\n' ' ')"
[ -e "$(dirname "$DATA")" ] && fail "the empty Orrinvale data folder is still there"
expect_exported "$DOCS/Vesperlock keep list (3).reg"

# 8. A logs folder that is a link: the uninstaller, with administrator rights,
# deletes nothing through it.
echo "step 8"
elsewhere="$PREFIX/drive_c/elsewhere"
mkdir -p "$elsewhere" "$DATA"
printf 'not a log of ours\r\n' >"$elsewhere/clean-20261216-090000.txt"
ln -s "$elsewhere" "$DATA/Logs"
in_c 'C:\vltest\Vesperlock-Setup.exe' /S || fail "the third silent install failed (exit code $?)"
in_c "$DIR_WIN\Uninstall.exe" /S /REMOVESETTINGS || fail "the silent uninstall failed to start"
wait_for 60 nothing_installed || fail "the silent uninstall left files behind"
# The uninstaller runs as a copy of itself from a temporary folder ~nsu*.tmp.
uninstaller_ended() { [ -z "$(prefix_pids '~nsu')" ]; }
wait_for 60 uninstaller_ended || fail "the silent uninstall did not end"
key_exists "$SETTINGS" && fail "the silent uninstall left the settings key"
[ -s "$elsewhere/clean-20261216-090000.txt" ] || fail "Remove my settings deleted a file through a linked logs folder"
expect "keep lists exported without entries" "$(exports)" 3

# 8b. An install folder chosen to be the user's profile, with an entry that
# says (wrongly) that the installer made it, and the help file in use: the
# installed files go, the help file at the restart, and the profile stays
# and is not left for the restart either.
echo "step 8b"
PROFILE_WIN="C:\\users\\$(prefix_user)"
in_c 'C:\vltest\Vesperlock-Setup.exe' /S "/D=$PROFILE_WIN" || fail "the install into the profile failed (exit code $?)"
[ -s "$PREFIX/drive_c/users/$(prefix_user)/Uninstall.exe" ] || fail "nothing was installed into the profile"
wine reg add "$UNINSTALL_KEY" /v MadeFolders /t REG_DWORD /d 3 /f $VIEW >/dev/null 2>&1 || fail "could not write MadeFolders"
hold_out=$(mktemp)
(cd "$PREFIX/drive_c" && exec wine 'C:\vltools\winlook.exe' hold "$PROFILE_WIN\Vesperlock.chm" 300) >"$hold_out" 2>/dev/null &
hold_pid=$!
wait_for 20 grep -q held "$hold_out" || fail "could not hold the help file in the profile"
in_c "$PROFILE_WIN\Uninstall.exe" /S || fail "the uninstall from the profile failed to start"
wait_for 60 test ! -e "$PREFIX/drive_c/users/$(prefix_user)/Uninstall.exe" || fail "the uninstall from the profile did not run"
wait_for 60 uninstaller_ended || fail "the uninstall from the profile did not end"
[ -d "$PREFIX/drive_c/users/$(prefix_user)/Documents" ] || fail "the uninstall removed the profile's folders"
pending=$(pending_at_restart)
expect "left for the restart from the profile" "$pending" "$PROFILE_WIN\Vesperlock.chm"
# The restart (which ends the program holding the file): the help file goes,
# the profile stays.
wineserver -k
wait "$hold_pid" 2>/dev/null
rm -f "$hold_out"
in_c wineboot -r
[ ! -e "$PREFIX/drive_c/users/$(prefix_user)/Vesperlock.chm" ] || fail "the restart left the help file in the profile"
[ -d "$PREFIX/drive_c/users/$(prefix_user)/Documents" ] || fail "the restart removed the profile's folders"

# 9. The pages at 144 dots per inch, as a user who chose larger text has
# them: the picture of the first and last pages is the one drawn for it.
echo "step 9"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "could not set 144 dots per inch"
# Programs read the setting when the Wine session starts.
wineserver -k
# The finish page starts Vesperlock: straight into the tray, as after the
# first start, so that the uninstaller can end it.
mark_wizard_seen
(cd "$PREFIX/drive_c" && exec wine 'C:\vltest\Vesperlock-Setup.exe') >/dev/null 2>&1 &
setup_pid=$!
wait_for 60 installer_shown || fail "the installer's window did not show at 144 dots per inch"
for page in welcome licence folder; do
  sleep 1.5
  [ "$page" = welcome ] && still_shot 05-welcome-page-144
  xdotool key Return
done
wait_for 60 test -s "$DIR/Uninstall.exe" || fail "the installer at 144 dots per inch installed nothing"
sleep 2
still_shot 06-finish-page-144
xdotool key Return
wait "$setup_pid" || fail "the installer at 144 dots per inch ended with exit code $?"
in_c "$DIR_WIN\Uninstall.exe" || fail "the uninstaller at 144 dots per inch failed to start"
wait_for 90 uninstaller_shown || fail "the uninstaller's window did not show at 144 dots per inch"
sleep 1.5
xdotool key Return
sleep 2
still_shot 07-uninstall-components-144
xdotool key Return
wait_for 60 nothing_installed || fail "the uninstall at 144 dots per inch left files behind"
sleep 3
still_shot 08-uninstall-finish-144
xdotool key Return
wait_for 20 uninstaller_gone || fail "the uninstaller's finish page did not close at 144 dots per inch"

echo "PASS: screenshots in $SHOTS"
