#!/usr/bin/env bash
# The three small dialogs as a user sees them: a screenshot of each, its
# corners cut out (the desktop shows through), its skin drawn inside, the
# button lit under the pointer, and each closed the way a user would.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
demo=${1:?usage: dialogs.sh <dialogs_demo.exe>}
art=${VL_ART_DIR:?VL_ART_DIR is not set}
e2e_setup dialogs "$demo"
cp "$demo" "$PREFIX/drive_c/Vesperlock/dialogs_demo.exe"
RECT_FILE="$PREFIX/drive_c/Vesperlock/dialog.rect"

# Exact colour of one pixel of an image, as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:; }

expect_same() { [ "$2" = "$3" ] || fail "$1: $2, expected $3"; }
expect_differs() { [ "$2" != "$3" ] || fail "$1: $2, must differ from $3"; }

# check <name> <kind> <skin picture> <button x> <button y> <close: click|escape>
check() {
  local name=$1 kind=$2 skin=$3 bx=$4 by=$5 how=$6
  rm -f "$RECT_FILE"
  (cd "$PREFIX/drive_c/Vesperlock" && exec wine 'C:\Vesperlock\dialogs_demo.exe' "$kind") >/dev/null 2>&1 &
  local pid=$!
  wait_for 40 test -s "$RECT_FILE" || fail "$name: the dialog did not show"
  read -r left top right bottom < <(tr -d '\r' <"$RECT_FILE")
  [[ "$left $top $right $bottom" =~ ^-?[0-9]+\ -?[0-9]+\ -?[0-9]+\ -?[0-9]+$ ]] || fail "$name: unreadable rectangle"
  local w=$((right - left)) h=$((bottom - top))
  # Park the pointer away from the dialog, wait until its skin is drawn, look.
  local png="$SHOTS/$name.png"
  xdotool mousemove 5 5
  skin_drawn() {
    import -window root "$png" &&
      [ "$(pixel "$png" $((right - 40)) $((top + 12)))" = "$(pixel "$art/preview/$skin.png" $((w - 40)) 12)" ]
  }
  wait_for 10 skin_drawn || true  # the checks below say what is wrong

  local desktop corner far_corner centre key="146,146,146"
  desktop=$(pixel "$png" $((left - 15)) $((top + h / 2)))
  corner=$(pixel "$png" "$left" "$top")
  far_corner=$(pixel "$png" $((right - 1)) $((bottom - 1)))
  centre=$(pixel "$png" $((left + w / 2)) $((top + h / 2)))
  echo "$name at $left,$top ${w}x$h: desktop $desktop, corner $corner, far corner $far_corner, centre $centre"
  expect_same "$name top left corner shows the desktop" "$corner" "$desktop"
  expect_same "$name bottom right corner shows the desktop" "$far_corner" "$desktop"
  expect_differs "$name corner" "$corner" "$key"
  expect_differs "$name centre" "$centre" "$desktop"
  expect_differs "$name centre" "$centre" "$key"
  # Plain skin, unscaled at the window's corner: title band and button strip.
  local x y
  for point in "$((w - 40)) 12" "$((w / 2)) $((h - 6))" "5 $((h / 2))"; do
    read -r x y <<<"$point"
    expect_same "$name skin at $x,$y" "$(pixel "$png" $((left + x)) $((top + y)))" "$(pixel "$art/preview/$skin.png" "$x" "$y")"
  done
  expect_same "$name button face" "$(pixel "$png" $((left + bx + 6)) $((top + by + 20)))" \
    "$(pixel "$art/preview/button_normal.png" 6 20)"

  # The button lights up under the pointer.
  xdotool mousemove $((left + bx + 20)) $((top + by + 10))
  sleep 0.3
  xdotool mousemove $((left + bx + 22)) $((top + by + 11))
  lit() {
    import -window root "$SHOTS/$name-hover.png" &&
      [ "$(pixel "$SHOTS/$name-hover.png" $((left + bx + 6)) $((top + by + 20)))" = \
        "$(pixel "$art/preview/button_hot.png" 6 20)" ]
  }
  wait_for 10 lit || true  # checked below
  expect_same "$name lit button" "$(pixel "$SHOTS/$name-hover.png" $((left + bx + 6)) $((top + by + 20)))" \
    "$(pixel "$art/preview/button_hot.png" 6 20)"

  if [ "$how" = escape ]; then
    xdotool mousemove $((left + w / 2)) $((top + 60)) click 1  # make sure it has the keyboard
    sleep 0.5
    xdotool key Escape
  else
    xdotool click 1
  fi
  local i
  for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$name: the dialog did not close"
  wait "$pid" 2>/dev/null
  echo "$name: closed by $how"
  checked=$((checked + 1))
}

checked=0
wait_for 30 desktop_ready || true
check 01-information info skin_info 118 258 escape
check 02-item-list list skin_details 190 562 click
check 03-message message skin_message 118 162 click
[ "$checked" -eq 3 ] || fail "only $checked of 3 dialogs were checked"
echo "PASS: screenshots in $SHOTS"
