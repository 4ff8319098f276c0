#!/usr/bin/env bash
# The program on Windows XP, as far as Wine plays it: a prefix whose Windows
# version is XP (Wine's per-prefix "Version" value), with the profile and the
# shell folders moved where XP keeps them (C:\Documents and Settings\<user>,
# "Local Settings\Temp", "Application Data", "Recent", ...) and XP's recycle
# bin, C:\RECYCLER\<SID>. The first start shows the wizard; the program sits in
# the tray with its menu; Clean finds the junk planted in XP's folders and the
# stale registry values, Remove removes them (the user's folder under RECYCLER
# emptied, Vista's $Recycle.Bin and another user's bin left alone) and writes
# the log into XP's local application data, with the tray notice; /AUTO does
# the same alone. Nothing crashes.
# In a copy of the 64-bit template (a 64-bit system that reports XP), the
# registry import starts the 64-bit reg.exe without a view switch, which XP's
# reg.exe does not know: the 64-bit view's stale value goes, and its twin of
# the same name in the 32-bit view, which names a program that exists, stays.
# Run with win32 (third argument or VL_XP_ARCH), the prefix is a 32-bit one of
# its own, as 32-bit XP: one registry view, reg.exe started as it is.
# What Wine accepts although XP would refuse (a view switch, a structure of a
# later size, a later call) cannot show here: the native tables of the
# version rules and the test xp_imports cover it.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
usage="usage: xp.sh <Vesperlock.exe> <winlook.exe> [win64|win32]"
arch=${3:-${VL_XP_ARCH:-win64}}
case $arch in
  win64) e2e_setup xp "${1:?$usage}" ;;
  win32) e2e_setup xp32 "${1:?$usage}" win32 ;;
  *) fail "$usage" ;;
esac
install_winlook "${2:?$usage}"

user=$(prefix_user)
sid='S-1-5-21-0-0-0-1000'  # the user Wine runs every program as
profile_win="C:\\Documents and Settings\\$user"
profile="$PREFIX/drive_c/Documents and Settings/$user"
local_="$profile/Local Settings"
appdata_local="$local_/Application Data"
appdata="$profile/Application Data"

# ---------------------------------------------------------------- an XP prefix
wine reg add 'HKCU\Software\Wine' /v Version /d winxp /f >/dev/null 2>&1
version=$(wine cmd /c ver 2>/dev/null | tr -d '\r' | grep -o '[0-9][0-9.]*' | head -n1)
case $version in 5.1.* | 5.2.*) ;; *) fail "the prefix reports Windows $version, not XP (5.1, or 5.2 for 64-bit XP)" ;; esac
if [ "$arch" = win32 ]; then
  [ -e "$PREFIX/drive_c/windows/syswow64" ] && fail "the 32-bit prefix has a 64-bit side"
  echo "Windows version in the prefix: $version (32-bit prefix: one registry view)"
else
  echo "Windows version in the prefix: $version (WOW64 prefix: 64-bit Wine, the program a 32-bit process)"
fi

# The profile where XP has it, and the shell folders inside it as XP names them.
mkdir -p "$profile"
wine reg add "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\$sid" /v ProfileImagePath \
  /d "$profile_win" /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\ProfileList' /v ProfilesDirectory \
  /t REG_EXPAND_SZ /d 'C:\Documents and Settings' /f >/dev/null 2>&1
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
while IFS='=' read -r name folder; do
  wine reg add "$shell_folders" /v "$name" /t REG_EXPAND_SZ /d "%USERPROFILE%\\$folder" /f >/dev/null 2>&1
  mkdir -p "$profile/${folder//\\//}"
done <<'EOF'
AppData=Application Data
Local AppData=Local Settings\Application Data
Cache=Local Settings\Temporary Internet Files
History=Local Settings\History
Cookies=Cookies
Recent=Recent
Personal=My Documents
My Music=My Documents\My Music
My Pictures=My Documents\My Pictures
My Videos=My Documents\My Videos
Desktop=Desktop
Favorites=Favorites
Templates=Templates
SendTo=SendTo
Start Menu=Start Menu
Programs=Start Menu\Programs
StartUp=Start Menu\Programs\Startup
NetHood=NetHood
PrintHood=PrintHood
EOF
mkdir -p "$local_/Temp"
for variable in TEMP TMP; do
  wine reg add 'HKCU\Environment' /v "$variable" /d "$profile_win\\Local Settings\\Temp" /f >/dev/null 2>&1
done
wineserver -w
seen=$(wine cmd /c 'echo %USERPROFILE%;%TEMP%;%APPDATA%' 2>/dev/null | tr -d '\r')
expect "the XP profile as programs see it" "$seen" \
  "$profile_win;$profile_win\\Local Settings\\Temp;$profile_win\\Application Data"

# ---------------------------------------------------------------- junk in XP's places
declare -A planted  # file -> category
plant() {
  planted=()
  local f
  while IFS='|' read -r k f; do
    seed_file "$f"
    planted[$f]=$k
  done <<EOF
1|$local_/Temp/a.tmp
1|$local_/Temp/setup/b.log
1|$PREFIX/drive_c/RECYCLER/$sid/Dc1.txt
1|$PREFIX/drive_c/RECYCLER/$sid/INFO2
2|$local_/Temporary Internet Files/Content.IE5/QX1Z2A/page[1].htm
2|$local_/History/History.IE5/MSHist012026121820261219/visit.htm
3|$appdata_local/Mozilla/Firefox/Profiles/xp1.default/Cache/E1
4|$appdata_local/Google/Chrome/User Data/Default/Cache/f_000001
6|$profile/Recent/report.lnk
EOF
  mkdir -p "$appdata/Mozilla/Firefox/Profiles/xp1.default"
  printf '[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/xp1.default\r\n' >"$appdata/Mozilla/Firefox/profiles.ini"
  # Files that stay: program files and the cache's index (.dat), the Firefox
  # profile, another user's bin, Vista's bin (not XP's), a document.
  SURVIVORS=("$local_/Temp/tool.exe" "$local_/Temporary Internet Files/Content.IE5/index.dat"
             "$appdata/Mozilla/Firefox/Profiles/xp1.default/prefs.js"
             "$PREFIX/drive_c/RECYCLER/S-1-5-21-1-2-3-500/Dc1.txt" "$PREFIX/drive_c/\$Recycle.Bin/$sid/\$RABCDEF.txt"
             "$profile/My Documents/letter.txt")
  for f in "${SURVIVORS[@]}"; do seed_file "$f"; done
  # Stale values: one of the user's, one of the machine's 64-bit view whose
  # twin of the same name in the 32-bit view names a program that exists: an
  # import into the wrong view would delete the twin and leave the stale one.
  wine reg add 'HKCU\Software\VlXp\Tool' /v Player /d 'C:\Old\player.exe -min' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\VlXp\Tool' /v Live /d 'C:\Vesperlock\Vesperlock.exe' /f >/dev/null 2>&1
  wine reg add 'HKLM\Software\VlXp\Machine' /v Stale64 /d 'C:\Gone\tool64.exe' /reg:64 /f >/dev/null 2>&1
  [ "$arch" = win32 ] ||
    wine reg add 'HKLM\Software\VlXp\Machine' /v Stale64 /d 'C:\Vesperlock\Vesperlock.exe' /reg:32 /f >/dev/null 2>&1
}
seed_file() { mkdir -p "$(dirname "$1")" && printf 'junk %s\n' "$1" >"$1"; }

# After a removal: every planted file gone, the survivors there, the stale
# values gone from the views the scan reads and the 32-bit twin kept.
check_cleaned() {
  local f
  for f in "${!planted[@]}"; do [ -e "$f" ] && fail "$1: not removed (category ${planted[$f]}): $f"; done
  for f in "${SURVIVORS[@]}"; do [ -e "$f" ] || fail "$1: removed although it had to stay: $f"; done
  [ -d "$PREFIX/drive_c/RECYCLER/$sid" ] || fail "$1: the user's recycle bin folder itself was removed"
  [ -n "$(value_of 'HKCU\Software\VlXp\Tool' Player)" ] && fail "$1: the user's stale value is still there"
  [ -n "$(value_of 'HKCU\Software\VlXp\Tool' Live)" ] || fail "$1: the live value was removed"
  [ -n "$(value_of 'HKLM\Software\VlXp\Machine' Stale64 /reg:64)" ] &&
    fail "$1: the stale value of the 64-bit view is still there (the import went to another view)"
  [ "$arch" = win32 ] || [ -n "$(value_of 'HKLM\Software\VlXp\Machine' Stale64 /reg:32)" ] ||
    fail "$1: the 32-bit view's twin was removed: the import did not go to the 64-bit view"
  return 0
}

logs="$appdata_local/Orrinvale/Vesperlock/Logs"
xp_newest_log() { ls "$logs"/clean-*.txt 2>/dev/null | sort | tail -n1; }
xp_log_count() { ls "$logs"/clean-*.txt 2>/dev/null | wc -l; }
log_has() { log_text "$1" | grep -qxiF -- "$2" || fail "$3: the log lacks the line '$2'"; }
check_log() {
  local log=$1 started=$2
  log_has "$log" "Started by: $started" "$started"
  log_has "$log" "    $profile_win\\Local Settings\\Temp\\a.tmp  $(size_text "$(stat -c %s "$PREFIX/.sizes/a.tmp")")" "$started"
  log_has "$log" "    C:\\RECYCLER\\$sid\\Dc1.txt  $(size_text "$(stat -c %s "$PREFIX/.sizes/Dc1.txt")")" "$started"
  log_has "$log" "    $profile_win\\Recent\\report.lnk  $(size_text "$(stat -c %s "$PREFIX/.sizes/report.lnk")")" "$started"
  log_has "$log" '    HKEY_CURRENT_USER\SOFTWARE\VlXp\Tool\Player = C:\Old\player.exe -min' "$started"
  log_has "$log" '    HKEY_LOCAL_MACHINE\SOFTWARE\VlXp\Machine\Stale64 = C:\Gone\tool64.exe' "$started"
  log_text "$log" | grep -q "^  Undo backup: C:\\\\Documents and Settings\\\\$user\\\\Local Settings\\\\Application Data\\\\Orrinvale\\\\Vesperlock\\\\Backup\\\\registry-.*\\.reg\$" ||
    fail "$started: the undo backup is not in XP's local application data"
  log_has "$log" "Total: 11 items removed, $(size_text "$PLANTED_BYTES") freed, 0 not removed" "$started"
}
keep_sizes() {
  mkdir -p "$PREFIX/.sizes"
  PLANTED_BYTES=0
  local f
  for f in "${!planted[@]}"; do
    cp "$f" "$PREFIX/.sizes/$(basename "$f")"
    PLANTED_BYTES=$((PLANTED_BYTES + $(stat -c %s "$f")))
  done
}

# ---------------------------------------------------------------- first start
plant
keep_sizes
wait_for 30 desktop_ready || true
app_start
wait_for 40 shown TForm4 || fail "the first start did not show the wizard"
place TForm4
still_shot 01-wizard
wizard_close
wait_for 10 gone TForm4 || fail "the wizard did not close"
await_tray
still_shot 02-tray

# The tray menu, looked at open.
xdotool mousemove 600 80 click 1
sleep 0.3
tray_click 3
wait_for 10 shown '#32768' || fail "the tray menu did not open"
sleep 0.5
shot 03-tray-menu
xdotool key Escape
wait_for 10 gone '#32768' || fail "the tray menu did not close"

# ---------------------------------------------------------------- Clean, then Remove
menu_pick Clean
wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window"
await_analysis "Clean"
drag_cleaner_to 300 150  # off the taskbar, which covers its buttons
still_shot 04-analysis
for k in $ALL_CATEGORIES; do
  expected=$(for f in "${!planted[@]}"; do [ "${planted[$f]}" = "$k" ] && echo x; done | wc -l)
  [ "$k" -eq "$REGISTRY_CATEGORY" ] && expected=2
  click_details "$k"
  if [ "$expected" -eq 0 ]; then  # Edge: none on XP, and a message says there is nothing to list
    wait_for 10 shown TForm5a || fail "category $k: found items where XP has none"
    echo "category $k: nothing ($(look read TForm5a | head -n1))"
    read -r l t _ _ < <(look rect TForm5a)
    click_at $((l + 175)) $((t + 175))  # its Ok
    wait_for 10 gone TForm5a || fail "the message window did not close"
    continue
  fi
  wait_for 8 shown TForm2b || { click_details "$k"; wait_for 12 shown TForm2b; } || fail "no item list for category $k"
  found=$(look memo)
  echo "category $k: $(printf '%s' "$found" | grep -c .) items"
  printf '%s\n' "$found" | sed '/^$/d; s/^/    /'
  [ "$(printf '%s' "$found" | grep -c .)" -eq "$expected" ] || fail "category $k lists other items than the $expected planted"
  read -r l t _ _ < <(look rect TForm2b)
  click_at $((l + 248)) $((t + 575))  # its Close button
  wait_for 10 gone TForm2b || fail "the item list of category $k did not close"
done
click_main_button  # Remove
await_removal "Remove"
check_cleaned "Remove"
log=$(xp_newest_log)
[ -n "$log" ] || fail "the removal wrote no log in XP's local application data"
echo "log: ${log#"$PREFIX/drive_c/"}"
log_text "$log" | sed 's/^/    /'
check_log "$log" "the cleaner window"
notice="11 items cleaned, $(short_size "$PLANTED_BYTES") freed"
notice_shown() { look tips | grep -qxF -- "$notice"; }
wait_for 10 notice_shown || fail "no balloon notice '$notice' (tips: $(look tips | tr '\n' '|'))"
steady_shot 05-removed-notice
echo "balloon: $notice"

# ---------------------------------------------------------------- /AUTO alone
click_at $((LEFT + 386)) $((TOP + 295))  # Close
wait_for 10 gone TForm2a || fail "the cleaner window did not hide"
menu_pick Close
wait_for 20 app_gone || fail "Close did not end the program"
plant
keep_sizes
sleep 1  # a log's name is stamped to the second
logs_before=$(xp_log_count)
app_run /AUTO; rc=$?
[ "$rc" -eq 0 ] || fail "/AUTO ended with $rc"
app_gone || fail "/AUTO stayed running"
check_cleaned "/AUTO"
crash_dialog_shown && fail "a program of the prefix crashed"
[ "$(xp_log_count)" -gt "$logs_before" ] || fail "/AUTO wrote no log"
check_log "$(xp_newest_log)" "/AUTO"
echo "/AUTO: cleaned and logged"
echo "PASS: screenshots in $SHOTS"
