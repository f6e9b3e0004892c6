#!/usr/bin/env bash
# Plays the real game in a real window on a virtual X display: finds the
# window by its caption, checks the caption and the 768 x 512 client area,
# holds Down through the X server and checks in the state dump that the
# title cursor moved. This is the keyboard path the player uses, from the
# window's key events to the title menu, not the scripted input.
#
# usage: window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
readonly caption='ポムテのブロック崩し'
readonly frames=400  # about 6.8 s of title at 17 ms a frame

for tool in Xvfb xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages xvfb, xdotool, x11-utils)"
    exit 77
  fi
done
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3) || { echo "FAIL: python3 is needed to read the dump" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=''
game_pid=''

stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  # Give it a moment, then insist.
  for _ in {1..50}; do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
cleanup() {
  stop "$game_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*" >&2
  local logs=(game.out game.err)
  # Xvfb logs every display number it found taken; that only matters when
  # it did not come up.
  [[ -n $xvfb_pid ]] && ! kill -0 "$xvfb_pid" 2>/dev/null && logs+=(xvfb.log)
  local log
  for log in "${logs[@]}"; do
    [[ -s $work/$log ]] && sed "s/^/  $log: /" "$work/$log" >&2
  done
  exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds
# (status 0) or the time is up (status 1).
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

running() { kill -0 "$1" 2>/dev/null; }

# --- A private X display. Xvfb picks a free display number itself and
# writes it to fd 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() { [[ -s $work/display ]] || ! running "$xvfb_pid"; }
wait_until 30 display_ready || fail "Xvfb did not start within 30 s"
running "$xvfb_pid" || fail "Xvfb exited at start"
display=$(tr -dc '0-9' <"$work/display")
[[ -n $display ]] || fail "Xvfb reported no display number"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11

# --- The game, in its window, for a fixed number of frames.
(cd "$work" && exec timeout 60 "$game" --frames "$frames" --dump-state "$work/state.json") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

# The window is shown with the first frame, so once it is visible the game
# is running its frames and polling the keyboard. Searching is polled here
# rather than left to `xdotool search --sync`, so that a game that fails at
# start fails the test at once instead of after a long wait.
window=''
find_window() {
  window=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1)
  [[ -n $window ]] || ! running "$game_pid"
}
wait_until 30 find_window || fail "no visible window named '$caption' within 30 s"
if [[ -z $window ]]; then
  wait "$game_pid"
  status=$?
  game_pid=''
  fail "no visible window named '$caption' was found while the game ran (exit status $status)"
fi

name=$(xdotool getwindowname "$window") || fail "cannot read the window's caption"
[[ $name == "$caption" ]] || fail "caption is '$name', not '$caption'"

geometry=$(xwininfo -id "$window") || fail "xwininfo cannot read window $window"
width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
[[ $width == 768 && $height == 512 ]] || fail "client area is ${width}x${height}, not 768x512"

# --- Down, held long enough to span several frames (the cursor steps on the
# first frame of a hold).
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
running "$game_pid" || fail "the game ended before the key was pressed"
timeout 10 xdotool keydown Down || fail "xdotool keydown failed"
sleep 0.3
timeout 10 xdotool keyup Down || fail "xdotool keyup failed"
running "$game_pid" || fail "the game ended before the key was released; the frames ran out too soon"

# --- The game ends by itself after its frames; timeout bounds it.
wait "$game_pid"
status=$?
game_pid=''
((status != 124)) || fail "the game did not finish its $frames frames within 60 s"
((status == 0)) || fail "the game exited with status $status"
[[ -s $work/state.json ]] || fail "the game wrote no state dump"

cursor=$("$python" - "$work/state.json" "$frames" <<'EOF'
import json, sys

with open(sys.argv[1], encoding="utf-8") as f:
    state = json.load(f)
frames = int(sys.argv[2])
cursor = state["Title"]["Cursor"]
problems = []
if state.get("FrameCount") != frames:
    problems.append(f"FrameCount is {state.get('FrameCount')}, not {frames}")
if not isinstance(cursor, int) or cursor < 1:
    problems.append(f"Title.Cursor is {cursor}; holding Down from row 0 should reach at least 1")
for problem in problems:
    print("  " + problem, file=sys.stderr)
print(cursor)
sys.exit(1 if problems else 0)
EOF
) || fail "the state dump does not show the cursor moved down"

echo "PASS: window '$name' ${width}x${height}; holding Down moved the title cursor from 0 to $cursor"
