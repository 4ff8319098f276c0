#!/usr/bin/env bash
# The proof of a cleaning. A removal from the window writes a log whose
# sections, items, sizes, reasons and totals match what was planted (a file
# held open by another program is listed as not removed, "in use"), and the
# tray shows "<n> items cleaned, <size> freed". /AUTO beside an idle running
# copy, and alone, removes what the window's pass removed and logs it the same
# way; it refuses with a non-zero code while the running copy is in a pass.
# The temporary folders lose the sub-folders that the removal left empty, and
# the log counts them.
# A Logs folder that cannot be written changes nothing else. /SHUTDOWN cleans,
# logs and ends in the power-off request, which ends the running copy too.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/seed.sh"
usage="usage: cleanlog.sh <Vesperlock.exe> <winlook.exe>"
e2e_setup cleanlog "${1:?$usage}"
install_winlook "${2:?$usage}"

user=$(prefix_user)
home="$PREFIX/drive_c/users/$user"
logs=$(logs_folder)
busy="$home/Temp/busy.tmp"

win_path() { local p=${1#"$PREFIX/drive_c"}; printf 'C:%s' "${p//\//\\}"; }

# The files of seed_all that a pass removes, by category.
removable() {
  local local_="$home/AppData/Local" roaming="$home/AppData/Roaming"
  case $1 in
    1) printf '%s\n' "$home/Temp/a.tmp" "$home/Temp/deep/er/b.log" "$home/Temp/noext" ;;
    2) printf '%s\n' "$local_/Microsoft/Windows/INetCache/IE/x1.htm" "$local_/Microsoft/Windows/History/h1.dat.tmp" ;;
    3) printf '%s\n' "$local_/Mozilla/Firefox/Profiles/t3st.default/cache2/entries/E1" \
         "$local_/Mozilla/Firefox/Profiles/t3st.default/cache2/entries/E2" ;;
    4) printf '%s\n' "$local_/Google/Chrome/User Data/Default/Cache/f_000001" \
         "$local_/Google/Chrome/User Data/Profile 1/GPUCache/data_1" ;;
    5) printf '%s\n' "$local_/Packages/Microsoft.MicrosoftEdge_8wekyb3d8bbwe/AC/MicrosoftEdge/Cache/c1.tmp" ;;
    6) printf '%s\n' "$roaming/Microsoft/Windows/Recent/report.lnk" ;;
  esac
}

plant() {
  seed_all 2>/dev/null
  seed_file "$busy"
  PLANTED_BYTES=0
  local k f
  for k in $FILE_CATEGORIES; do
    while IFS= read -r f; do
      [ -f "$f" ] || fail "not planted: $f"
      PLANTED_BYTES=$((PLANTED_BYTES + $(stat -c %s "$f")))
    done < <(removable "$k")
  done
}

all_removed() {
  local k f
  for k in $FILE_CATEGORIES; do
    while IFS= read -r f; do [ -e "$f" ] && fail "$1: not removed: $f"; done < <(removable "$k")
  done
  for f in "${SURVIVORS[@]}"; do
    # A running copy that ends deletes a file of its registry script's name, as it always has.
    [ -n "${2:-}" ] && [ "$(basename "$f")" = Dusklatch.reg ] && continue
    [ -e "$f" ] || fail "$1: removed although it had to stay: $f"
  done
  [ -e "$busy" ] || fail "$1: the file in use was removed"
  # The folders the removal emptied go; the link beside them and its target stay.
  [ -e "$home/Temp/deep" ] && fail "$1: the folders the removal left empty are still there"
  [ -L "$home/Temp/linked" ] || fail "$1: the link in the temporary folder is gone"
  reg_query 'HKCU\Software\VlSeed\Tool' /s | grep -q 'Player' && fail "$1: the stale value Player is still there"
  return 0
}

# Paths are compared as Windows does, without regard to case.
has_line() { log_text "$1" | grep -qxiF -- "$2" || fail "$3: the log lacks the line '$2'"; }

# Checks one log against what plant() put down; $2 is what started the pass.
check_log() {
  local log=$1 started=$2 k f
  [ "$(head -c3 "$log" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$started: the log has no UTF-8 byte-order mark"
  [ "$(tail -c +4 "$log" | grep -c $'\r$')" -eq "$(tail -c +4 "$log" | wc -l)" ] ||
    fail "$started: not every line of the log ends with CRLF"
  has_line "$log" "Started by: $started" "$started"
  has_line "$log" "Program: Vesperlock Version 2.1" "$started"
  local last=0 at
  for k in $ALL_CATEGORIES; do
    at=$(log_text "$log" | grep -n "^\[$k\] " | cut -d: -f1)
    [ -n "$at" ] && [ "$at" -gt "$last" ] || fail "$started: section $k missing or out of order"
    last=$at
  done
  for k in $FILE_CATEGORIES; do
    local bytes=0 n=0
    while IFS= read -r f; do
      has_line "$log" "    $(win_path "$f")  $(size_text "$(stat -c %s "$PREFIX/.sizes/$(echo "$f" | md5sum | cut -c1-8)")")" "$started"
      bytes=$((bytes + $(stat -c %s "$PREFIX/.sizes/$(echo "$f" | md5sum | cut -c1-8)"))); n=$((n + 1))
    done < <(removable "$k")
    local total="  Category total: $n item$([ $n -eq 1 ] || echo s) removed, $(size_text $bytes) freed"
    [ "$k" -eq 1 ] && total+=", 1 not removed"
    log_text "$log" | sed -n "/^\[$k\] /,/^\[$((k + 1))\] /p" | grep -qxiF -- "$total" ||
      fail "$started: category $k lacks '$total'"
  done
  has_line "$log" "    $(win_path "$busy")  (in use)" "$started"
  has_line "$log" "  2 empty folders removed" "$started"
  has_line "$log" '    HKEY_CURRENT_USER\SOFTWARE\VlSeed\Tool\Player = C:\Old\player.exe -min' "$started"
  has_line "$log" '    HKEY_CURRENT_USER\SOFTWARE\VlSeed\Tool\Sub\(default) = C:\Gone\viewer.exe' "$started"
  log_text "$log" | grep -q '^  Undo backup: C:\\users\\.*\\Orrinvale\\Vesperlock\\Backup\\registry-.*\.reg$' ||
    fail "$started: the log does not name the undo backup"
  has_line "$log" "Total: 13 items removed, $(size_text "$PLANTED_BYTES") freed, 1 not removed" "$started"
}

# Sizes are taken when planting: the files are gone when the log is read.
keep_sizes() {
  mkdir -p "$PREFIX/.sizes"
  local k f
  for k in $FILE_CATEGORIES; do
    while IFS= read -r f; do cp "$f" "$PREFIX/.sizes/$(echo "$f" | md5sum | cut -c1-8)"; done < <(removable "$k")
  done
}

# The log without what differs from run to run: time, starter, backup name.
log_items() { log_text "$1" | grep -v '^Date: \|^Time: \|^Started by: \|^  Undo backup: '; }

notice_shown() { look tips | grep -qxF -- "$NOTICE"; }
log_written() { [ -n "$(newest_log)" ]; }

# A program of this prefix holds a file open: that file is in use.
mark_wizard_seen
seed_file "$busy"
(cd "$PREFIX/drive_c" && exec wine 'C:\vltools\winlook.exe' hold "$(win_path "$busy")" 900) >"$PREFIX/hold.out" 2>/dev/null &
HOLD_PID=$!
trap 'rc=$?; kill "$HOLD_PID" 2>/dev/null; (exit $rc); e2e_teardown' EXIT
wait_for 30 grep -q held "$PREFIX/hold.out" || fail "winlook could not hold $busy"
plant
keep_sizes
app_start_in_tray

# 1. Clean from the tray, then Remove: the log and the notice.
menu_pick 4
wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window"
await_analysis "Clean"
drag_cleaner_to 300 150  # off the taskbar, which covers its buttons
click_at $((LEFT + 100)) $((TOP + 295))  # Remove
wait_for 30 log_written || fail "the removal from the window wrote no log"
all_removed "window"
window_log=$(newest_log)
echo "window log: $(basename "$window_log")"
log_text "$window_log" | sed 's/^/    /'
check_log "$window_log" "the cleaner window"
NOTICE="13 items cleaned, $(short_size "$PLANTED_BYTES") freed"
wait_for 10 notice_shown || fail "no balloon notice '$NOTICE' (tips: $(look tips | tr '\n' '|'))"
shot 01-notice
echo "balloon: $NOTICE"
# 2. /AUTO refuses while the running copy is in a pass: the pass stands still
#    on its "Cancel operation?" question.
tray_click 1  # hides the window
wait_for 10 gone TForm2a || fail "the cleaner window did not hide"
python3 - "$home/Temp/bulk" <<'PY'
import os, sys
for d in range(1000):
    folder = os.path.join(sys.argv[1], "d%04d" % d)
    os.makedirs(folder)
    for f in range(200):
        open(os.path.join(folder, "f%03d.tmp" % f), "w").close()
PY
menu_pick 4
wait_for 20 shown TForm2a || fail "Clean did not show the cleaner window"
cleaner_rect  # freshly shown, it stands in front of the taskbar
xdotool mousemove $((LEFT + 100)) $((TOP + 295))
await_pass_start "Clean"  # the analysis starts a second after the showing
xdotool click 1  # Stop
wait_for 20 shown '#32770' || fail "no confirmation box during the pass"
shot 02-analysis-in-progress  # the first row counts what the analysis has found so far
logs_before=$(log_count)
app_run /auto; rc=$?
[ "$rc" -ne 0 ] || fail "/AUTO ran during the running copy's pass"
[ "$(log_count)" -eq "$logs_before" ] || fail "the refused /AUTO wrote a log"
[ -n "$(find "$home/Temp/bulk" -type f | head -n1)" ] || fail "the refused /AUTO removed files"
echo "/AUTO during a pass: exit code $rc"
key_in '#32770' Return  # cancel the analysis
await_analysis "the cancelled analysis"
rm -rf "$home/Temp/bulk"
drag_cleaner_to 300 150  # it lies over the tray icon
click_at $((LEFT + 386)) $((TOP + 295))  # Close
wait_for 10 gone TForm2a || fail "the cleaner window did not hide"

# 3. /AUTO beside the idle running copy: what the window removed, the same log.
plant
keep_sizes
app_run /Auto; rc=$?
[ "$rc" -eq 0 ] || fail "/AUTO beside a running copy ended with $rc"
app_running || fail "/AUTO ended the running copy"
all_removed "/AUTO beside a running copy"
auto_log=$(newest_log)
[ "$auto_log" != "$window_log" ] || fail "/AUTO wrote no log"
check_log "$auto_log" "/AUTO"
diff <(log_items "$window_log") <(log_items "$auto_log") || fail "/AUTO and the window removed different things"
echo "/AUTO beside a running copy: same items as the window ($(basename "$auto_log"))"

# 4. /AUTO alone.
menu_pick Close
wait_for 20 app_gone || fail "Close did not end the program"
plant
keep_sizes
sleep 1  # a log's name is stamped to the second: this run's must be a new one
app_run '  /auto'; rc=$?
[ "$rc" -eq 0 ] || fail "/AUTO alone ended with $rc"
app_gone || fail "/AUTO stayed running or started the tray program"
all_removed "/AUTO alone"
alone_log=$(newest_log)
check_log "$alone_log" "/AUTO"
diff <(log_items "$window_log") <(log_items "$alone_log") || fail "/AUTO alone and the window removed different things"
echo "/AUTO alone: same items as the window"

# 5. A Logs folder that cannot be written: the same removal, no log, and the
# exit code that says so (4).
mv "$logs" "$logs.kept"
printf 'not a folder' >"$logs"
plant
sleep 1  # a log's name is stamped to the second
app_run /AUTO; rc=$?
[ "$rc" -eq 4 ] || fail "/AUTO with an unwritable Logs folder ended with $rc, not 4"
all_removed "/AUTO with an unwritable Logs folder"
[ "$(cat "$logs")" = 'not a folder' ] || fail "the blocking file was changed"
rm -f "$logs"
mv "$logs.kept" "$logs"
echo "/AUTO with an unwritable Logs folder: removed all the same, exit code 4"

# 6. /SHUTDOWN with a copy running: clean, log, and the power-off request,
#    which ends the running copy as well.
app_start_in_tray
plant
keep_sizes
logs_before=$(log_count)
app_run /SHUTDOWN &
wait_for 120 app_gone || fail "/SHUTDOWN did not end in a power-off request"
all_removed "/SHUTDOWN" running-copy-ended
[ "$(log_count)" -gt "$logs_before" ] || fail "/SHUTDOWN wrote no log"
check_log "$(newest_log)" "/SHUTDOWN"
echo "/SHUTDOWN: cleaned, logged, powered off"
echo "PASS: screenshots in $SHOTS"
