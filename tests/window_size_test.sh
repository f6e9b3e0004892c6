#!/usr/bin/env bash
# The window's first size on two screens, with no --scale and no saved
# size: the largest whole multiple that fits with room to spare (twice the
# picture on 1920 x 1080, once on 1366 x 768). And, with no window manager,
# F11 twice gives back the window as it was: its size, and the picture at
# its scale, whole.
#
# usage: window_size_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: window_size_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
here=$(dirname -- "${BASH_SOURCE[0]}")
source "$here/xvfb_support.sh"
command -v xwd >/dev/null 2>&1 || { echo "SKIP: xwd is not installed (Debian package x11-apps)"; exit 77; }

start() {
  (cd "$work" && exec timeout 60 "$game" "$@") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window
}
size() {
  local geometry
  geometry=$(xwininfo -id "$window") || fail "xwininfo cannot read window $window"
  echo "$(sed -n 's/^ *Width: *//p' <<<"$geometry")x$(sed -n 's/^ *Height: *//p' <<<"$geometry")"
}

# A display of its own for each screen size.
display_of() {
  stop "$xvfb_pid"
  xvfb_pid=''
  rm -f "$work/display"
  screen_size=$1x24 start_display
}

for screen in 1920x1080:1536x1024 1366x768:768x512; do
  display_of "${screen%%:*}"
  want=${screen#*:}
  start --frames 60 --lang ja
  [[ $(size) == "$want" ]] || fail "on a ${screen%%:*} screen the window opened at $(size), not $want"
  finish
done

# --- F11 twice, no window manager: the 2x window as it was. The title
# stands still, so the last frame's screenshot is what the window shows.
display_of 1920x1080
start --frames 240 --lang ja --screenshot-overlay "$work/title2.png"
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
timeout 10 xdotool key F11 || fail "xdotool cannot press F11"
sleep 0.5
timeout 10 xdotool key F11 || fail "xdotool cannot press F11"
sleep 0.7
[[ $(size) == 1536x1024 ]] || fail "after F11 twice the window is $(size), not 1536x1024"
timeout 10 xwd -silent -id "$window" >"$work/back.xwd" || fail "xwd cannot read the window"
finish
"$python" "$here/pictures.py" "$work/title2.png" "$work/back.xwd" 2 ||
  fail "after F11 twice the window does not show the picture at twice its size"

echo "PASS: the window opens at the largest scale that fits on 1920 x 1080 and 1366 x 768, and F11 twice gives it back"
