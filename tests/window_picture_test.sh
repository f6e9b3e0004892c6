#!/usr/bin/env bash
# Checks what the real window shows, pixel for pixel, against the game's
# own screenshot of the same frame: the title unscaled and at twice the
# size (the copying paths), a stage with its status panel (on an X display
# the back buffer is shared with the server, not copied), and the same
# stage paused, with "一時停止" over it and nothing else changed.
#
# usage: window_picture_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: window_picture_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
here=$(dirname -- "${BASH_SOURCE[0]}")
screen_size=1600x1200x24  # room for the window at twice the size
source "$here/xvfb_support.sh"
command -v xwd >/dev/null 2>&1 || { echo "SKIP: xwd is not installed (Debian package x11-apps)"; exit 77; }
start_display

# The paused marker's plate, in picture pixels.
readonly marker=(176 230 160 52)

grab() { timeout 10 xwd -silent -id "$window" >"$work/$1" || fail "xwd cannot read the window"; }
start() {
  (cd "$work" && exec timeout 60 "$game" "$@") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window
}
same() { "$python" "$here/pictures.py" "$@" || fail "the window does not show the game's picture: $*"; }

# --- The title, which stands still: shown unscaled, then at twice the size.
start --frames 150 --screenshot "$work/title.png"
sleep 1
grab title.xwd
finish
same "$work/title.png" "$work/title.xwd" 1

start --frames 150 --scale 2 --screenshot "$work/title2.png"
sleep 1
grab title2.xwd
finish
same "$work/title2.png" "$work/title2.xwd" 2

# --- A stage, standing still once its start banner has gone (but for the
# ball spinning on the bat), paused and then played on.
start --frames 360 --seed 5 --screenshot "$work/stage.png" --dump-state "$work/stage.json"
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
hold z 0.15
sleep 2
hold p 0.1
sleep 0.5
grab paused.xwd
hold p 0.1
sleep 0.5
grab stage.xwd
finish
ball=$("$python" -c '
import json, sys
b = json.load(open(sys.argv[1], encoding="utf-8"))["Ball"]
print(*(int(v) for v in (b["X"], b["Y"], b["Right"] - b["X"], b["Bottom"] - b["Y"])))' "$work/stage.json") ||
  fail "no ball in the state dump"
read -r -a ball <<<"$ball"
same "$work/stage.png" "$work/stage.xwd" 1 --ignore "${ball[@]}"
same "$work/stage.png" "$work/paused.xwd" 1 --marker "${marker[@]}" --ignore "${ball[@]}"

echo "PASS: the window shows the game's picture unscaled, at twice the size, with the panel, and paused"
