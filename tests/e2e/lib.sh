# End-to-end harness: the real Vesperlock.exe in a throw-away prefix, in a
# 1024x768 virtual desktop on Xvfb, driven with xdotool and looked at with
# screenshots. Source it, then call e2e_setup <name> <Vesperlock.exe>.
# Each script has a display, a prefix, a home folder and a wine server of its
# own, and shares nothing but the read-only template: the scripts run side
# by side. A script waits for a state it can read (a window shown, a text
# read aloud, a file gone, the log written), never for a fixed time; the
# short pauses that remain pace the pointer and the keys as a hand would.
here_e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_e2e/../wine/common.sh"
. "$here_e2e/categories.sh"

APP_WIN='C:\Vesperlock\Vesperlock.exe'
TRAY_X=1012
TRAY_Y=758

# A third argument win32 makes a 32-bit prefix of its own instead of a copy
# of the (64-bit) template: a system without a 64-bit side.
e2e_setup() {
  local name=$1 exe=$2 arch=${3:-win64}
  : "${VL_PREFIX_ROOT:?VL_PREFIX_ROOT is not set}"
  SHOTS=${VL_SHOTS:-$VL_PREFIX_ROOT/screenshots}/$name
  rm -rf "$SHOTS"
  mkdir -p "$SHOTS"
  if [ "$arch" = win32 ]; then
    mkdir -p "$VL_PREFIX_ROOT/runs"
    PREFIX=$(mktemp -d "$VL_PREFIX_ROOT/runs/e2e-$name.XXXXXX") || return 1
    mkdir -p "$PREFIX/home"
    HOME="$PREFIX/home" init_prefix "$PREFIX" win32 >/dev/null || fail "no 32-bit prefix"
  else
    PREFIX=$(new_prefix "$VL_PREFIX_ROOT" "e2e-$name") || return 1
  fi
  export WINEPREFIX="$PREFIX" HOME="$PREFIX/home"
  mkdir -p "$PREFIX/drive_c/Vesperlock"
  cp "$exe" "$PREFIX/drive_c/Vesperlock/Vesperlock.exe"
  trap e2e_teardown EXIT
  DISPLAY=
  ensure_display || fail "no display"
}

# Ends the prefix's processes and the display; the prefix is removed when
# the test passed and kept for a look when it failed.
e2e_teardown() {
  local rc=$?
  end_prefix "$PREFIX" "$rc"
}

# Records that the first-run wizard has been seen, so that a start goes
# straight to the tray.
mark_wizard_seen() {
  wine reg add 'HKCU\Software\Orrinvale\Vesperlock' /v Wizard /t REG_DWORD /d 0 /f >/dev/null 2>&1
}

# Starts the program in the background; its process id is in APP_PID.
app_start() {
  (cd "$PREFIX/drive_c/Vesperlock" && exec wine "$APP_WIN" "$@") >/dev/null 2>&1 &
  APP_PID=$!
}

# Runs the program to its end with the given arguments.
app_run() { (cd "$PREFIX/drive_c/Vesperlock" && wine "$APP_WIN" "$@") >/dev/null 2>&1; }

# True while a Vesperlock process of this prefix runs.
app_running() {
  local pid
  for pid in $(pgrep -f 'Vesperlock\\Vesperlock.exe'); do
    if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$PREFIX"; then return 0; fi
  done
  return 1
}

app_gone() { ! app_running; }

# Waits until a condition command holds, for at most $1 seconds.
wait_for() {
  local seconds=$1 i
  shift
  for i in $(seq 1 $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The user of the prefix, as its profile folder is named.
prefix_user() { basename "$(ls -d "$PREFIX"/drive_c/users/*/ | grep -v '/Public/$' | head -n1)"; }

desktop_ready() { xdotool search --name 'Wine desktop' >/dev/null 2>&1 || xdotool search --class explorer >/dev/null 2>&1; }

shot() { import -window root "$SHOTS/$1.png"; }

# A screenshot once the screen has stopped changing (two looks in a row
# alike, the pointer parked away from the windows): what was drawn last is in it.
# steady_shot leaves the pointer where it is (over a lit button, say).
screen_sum() { import -window root rgb:- 2>/dev/null | md5sum; }
still_shot() {
  xdotool mousemove 5 5
  steady_shot "$1"
}
steady_shot() {
  local before now i
  before=$(screen_sum)
  for i in $(seq 1 30); do
    sleep 0.2
    now=$(screen_sum)
    [ "$now" = "$before" ] && break
    before=$now
  done
  shot "$1"
}

# Mean colour of a small square around (x, y) of a screenshot, as "r,g,b".
region_colour() {
  convert "$1" -crop "${4:-12}x${4:-12}+$(($2 - ${4:-12} / 2))+$(($3 - ${4:-12} / 2))" -resize 1x1\! \
    -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

tray_click() { xdotool mousemove "$TRAY_X" "$TRAY_Y" click "${1:-1}"; }

# True when the corner of the taskbar shows an icon: it differs from the
# empty taskbar beside it.
tray_icon_drawn() {
  local png="$SHOTS/.tray-probe.png" icon taskbar
  import -window root "$png" 2>/dev/null || return 1
  icon=$(region_colour "$png" "$TRAY_X" "$TRAY_Y")
  taskbar=$(region_colour "$png" 960 "$TRAY_Y")
  rm -f "$png"
  [ "$icon" != "$taskbar" ]
}

# Waits until a started program sits in the tray: its hidden main window
# exists and its icon is drawn.
await_tray() {
  wait_for 30 app_running || fail "Vesperlock did not start"
  wait_for 30 desktop_ready || true
  wait_for 40 look exists TForm1 || fail "the program made no main window"
  wait_for 30 tray_icon_drawn || fail "no icon in the tray"
}

# Starts the program (the wizard seen) and waits until it sits in the tray.
app_start_in_tray() {
  app_start "$@"
  await_tray
}

reg_query() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }

# The test-only window look (winlook.exe), installed into the prefix apart
# from the program's folder.
install_winlook() {
  mkdir -p "$PREFIX/drive_c/vltools"
  cp "$1" "$PREFIX/drive_c/vltools/winlook.exe"
}
look() { (cd "$PREFIX/drive_c" && wine 'C:\vltools\winlook.exe' "$@") 2>/dev/null | tr -d '\r'; }
shown() { look rect "$1" >/dev/null; }
gone() { ! shown "$1"; }

# Keys for a window just shown: sent once it is in front, where the keyboard
# reaches it (a window shows a moment before it is activated).
in_front() { look front "$1"; }
key_in() {
  local window=$1
  shift
  wait_for 10 in_front "$window" || fail "the $window window did not come to the front for the keys $*"
  xdotool key --delay 100 "$@"
}

click_at() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.4; }
expect() { [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"; }

# The data of one value ("" when it is absent); extra arguments such as /reg:32 go to reg.
value_of() {
  local key=$1 name=$2
  shift 2
  reg_query "$key" /v "$name" "$@" | awk -v n="$name" '$1 == n && $2 ~ /^REG_/ {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'
}

# The data of a string value of the key whose name may hold blanks and
# backslashes, which value_of cannot take (a keep-list entry's path, say).
string_of() {
  local head="    $2    REG_SZ    " line
  while IFS= read -r line; do
    [[ "$line" == "$head"* ]] && { printf '%s\n' "${line#"$head"}"; return 0; }
  done < <(reg_query "$1")
  return 1
}

# The tray menu's items by name, as the arrow keys count them (separators
# are passed over): menu_pick Close, or menu_pick 4.
menu_item_number() {
  case $1 in
    About) echo 1 ;; Help) echo 2 ;; Wizard) echo 3 ;; Clean) echo 4 ;; Shutdown) echo 5 ;;
    Restore) echo 6 ;; KeepList) echo 7 ;; AutoClean) echo 8 ;; Close) echo 9 ;;
    *) echo "$1" ;;
  esac
}
menu_pick() {
  local n
  n=$(menu_item_number "$1")
  # A click on the empty desktop first gives it the keyboard, which a
  # window that closed may have taken along.
  xdotool mousemove 600 80 click 1
  sleep 0.3
  tray_click 3
  wait_for 10 shown '#32768' || fail "the tray menu did not open"
  sleep 0.5
  local i
  for i in $(seq 1 "$n"); do xdotool key --delay 100 Down; done
  xdotool key --delay 100 Return
  wait_for 10 gone '#32768' || fail "the tray menu did not close"
}

# ---------------------------------------------------------------- the cleaner window
# Its main button's caption as a screen reader reads it: Analyze, Remove or
# Stop; nothing when the window is hidden.
main_button() {
  look read TForm2a | sed -n "$((CATEGORY_COUNT + 1))s/^[*]\{0,1\}\(.*\), button\$/\1/p"
}
main_button_is() { [ "$(main_button)" = "$1" ]; }
# Waits up to $3 seconds (60) until the main button offers $1: Remove once an
# analysis has ended, Analyze once a removal has ended and its log is written.
await_main_button() {
  look await TForm2a $((CATEGORY_COUNT + 1)) "$1" "${3:-60}" >/dev/null ||
    fail "$2: the main button reads '$(main_button)', expected '$1'"
}
await_analysis() { await_main_button Remove "${1:-the analysis}" "${2:-60}"; }
# A pass that the window starts by itself, a second after a showing (Clean
# analyzes afresh while the button still reads Remove): first its Stop, for
# however short a time it shows, then its end.
# A pass too short to be seen after the action that starts it (a small
# analysis) is watched for from before that action: watch_for_pass first.
await_pass_start() {
  if [ -n "${PASS_WATCH:-}" ]; then
    local rc=0
    wait "$PASS_WATCH" || rc=$?
    PASS_WATCH=
    [ "$rc" -eq 0 ] || fail "$1: no pass began"
  else
    look await TForm2a $((CATEGORY_COUNT + 1)) Stop "${2:-30}" >/dev/null || fail "$1: no pass began"
  fi
}
# A pass of a handful of files may begin and end between two looks of the
# watcher. Then the watcher gives up after its time, long after the pass
# ended, and the caller checks what the pass must have changed instead.
await_short_pass() {
  local rc=0
  wait "$PASS_WATCH" || rc=$?
  PASS_WATCH=
  [ "$rc" -eq 0 ] || echo "note: $1: the pass ended between two looks; what it found is checked instead"
}
watch_for_pass() {
  rm -f "$PREFIX/pass-watch.out"
  (cd "$PREFIX/drive_c" && exec wine 'C:\vltools\winlook.exe' await TForm2a $((CATEGORY_COUNT + 1)) Stop "${1:-90}") \
    >"$PREFIX/pass-watch.out" 2>/dev/null &
  PASS_WATCH=$!
  wait_for 30 grep -q watching "$PREFIX/pass-watch.out" || fail "winlook does not watch the main button"
}
await_removal() { await_main_button Analyze "${1:-the removal}" "${2:-120}"; }

# The main button, and the Details link of category $1, of the cleaner window at LEFT, TOP.
click_main_button() { click_at $((LEFT + 100)) $((TOP + 295)); }
click_details() { click_at $((LEFT + $(cleaner_link_x))) $((TOP + $(cleaner_row_y "$1") + 6)); }

# The Logs folder of the prefix's user, and the cleaning logs in it.
logs_folder() { echo "$PREFIX/drive_c/users/$(prefix_user)/AppData/Local/Orrinvale/Vesperlock/Logs"; }
newest_log() { ls "$(logs_folder)"/clean-*.txt 2>/dev/null | sort | tail -n1; }
log_count() { ls "$(logs_folder)"/clean-*.txt 2>/dev/null | wc -l; }
# A log's text without its byte-order mark and carriage returns.
log_text() { tail -c +4 "$1" | tr -d '\r'; }

# The log's wording of a size: bytes, and from 1 KB on the KB figure too;
# and the tray notice's shorter one.
size_text() {
  local b=$1 unit=bytes
  [ "$b" -eq 1 ] && unit=byte
  if [ "$b" -lt 1024 ]; then printf '%s %s' "$b" "$unit"; return; fi
  local t=$(((b * 10 + 512) / 1024))
  printf '%s bytes (%s.%s KB)' "$b" $((t / 10)) $((t % 10))
}
short_size() {
  local b=$1
  if [ "$b" -lt 1024 ]; then [ "$b" -eq 1 ] && echo "1 byte" || echo "$b bytes"; return; fi
  local t=$(((b * 10 + 512) / 1024))
  echo "$((t / 10)).$((t % 10)) KB"
}

# A crash of a program of the prefix: Wine's debugger shows its dialog.
crash_dialog_shown() { xdotool search --onlyvisible --name 'Program Error' >/dev/null 2>&1; }

# Places the cleaner window by dragging its title band; sets LEFT and TOP.
cleaner_rect() { read -r LEFT TOP _ _ < <(look rect TForm2a); }
drag_cleaner_to() {
  cleaner_rect
  local x=$((LEFT + 300)) y=$((TOP + 12)) i
  xdotool mousemove "$x" "$y"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for i in $(seq 1 10); do  # the move loop follows a pointer in motion
    xdotool mousemove $((x + ($1 - LEFT) * i / 10)) $((y + ($2 - TOP) * i / 10))
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.5
  cleaner_rect
  [ "$LEFT,$TOP" = "$1,$2" ] || fail "the window was dragged to $LEFT,$TOP instead of $1,$2"
}

# The setup wizard (TForm4). place sets LEFT and TOP to a visible window's
# corner; the wizard's page coordinates start 34 below its top.
place() { read -r LEFT TOP _ _ < <(look rect "$1") || fail "no $1 window"; }
wizard_click() { click_at $((LEFT + $1)) $((TOP + 34 + $2)); }
wizard_button() { wizard_click 198 338; }
wizard_back() { wizard_click 23 339; }
wizard_next_arrow() { wizard_click 375 339; }
wizard_box() { wizard_click 24 $(($(wizard_box_y "$1") + 8)); }
startup_box() { wizard_click 128 72; }
wizard_close() { click_at $((LEFT + 381)) $((TOP + 12)); }
on_page() { [ "$(look page)" = "$1" ]; }
expect_page() { wait_for 10 on_page "$1" || fail "$2: the wizard is on page $(look page), expected $1"; }

# Opens the wizard with the tray menu's "Wizard" and places it; it starts on page 1.
open_wizard_from_menu() {
  menu_pick 3
  wait_for 15 shown TForm4 || fail "the tray menu's Wizard did not open the wizard"
  place TForm4
  expect_page 1 "a new wizard"
}

fail() {
  [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/failure.png" 2>/dev/null
  echo "FAIL: $*" >&2
  exit 1
}
