#!/usr/bin/env bash
# The title's demo in the real window on a virtual X display: after the
# idle time (shortened with --demo-idle) the window shows a demo's game
# instead of the title; a real key press ends it and the title is back,
# the same title as before, and the key that ended the demo chose nothing.
#
# usage: demo_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: demo_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
here=$(dirname -- "${BASH_SOURCE[0]}")
source "$here/xvfb_support.sh"
command -v xwd >/dev/null 2>&1 || { echo "SKIP: xwd is not installed (Debian package x11-apps)"; exit 77; }
start_display

# 3 s of idle title (176 frames), then the demo; the run's own frames are
# the player's, so it ends 154 title frames (2.6 s) after the demo, before
# the next idle spell would start another.
readonly frames=330

# The title as the window shows it, the overlay's words over it.
"$game" --headless --frames 1 --lang ja --screenshot-overlay "$work/title.png" >/dev/null 2>&1 ||
  fail "the headless game cannot take the title's screenshot"

(cd "$work" && exec timeout 60 "$game" --demo-idle 3 --lang ja --frames "$frames" --dump-state "$work/state.json") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"

grab() { timeout 10 xwd -silent -id "$window" >"$work/$1" || fail "xwd cannot read the window"; }
shows_title() { grab now.xwd && "$python" "$here/pictures.py" "$work/title.png" "$work/now.xwd" 1 >/dev/null 2>&1; }
shows_other() { ! shows_title; }

shows_title || fail "the window does not show the title at first"
# The demo's own title lasts a frame or two; then its game has a board and a panel.
wait_until 10 shows_other || fail "no demo within 10 s of idle title"
sleep 1
shows_other || fail "the demo did not go on playing"

timeout 10 xdotool keydown z || fail "xdotool keydown failed"
wait_until 5 shows_title || fail "Z did not end the demo"
sleep 0.3
timeout 10 xdotool keyup z || fail "xdotool keyup failed"

finish
"$python" - "$work/state.json" "$frames" <<'PY' || fail "the title after the demo is not the title before it"
import json, sys
state = json.load(open(sys.argv[1], encoding="utf-8"))
frames = int(sys.argv[2])
problems = []
if state["GameMode"] != 0:
    problems.append(f"GameMode is {state['GameMode']}: the key that ended the demo started a game")
if state["Title"]["Cursor"] != 0:
    problems.append(f"the cursor moved to {state['Title']['Cursor']}")
if state["FrameCount"] != frames:
    problems.append(f"FrameCount is {state['FrameCount']}, not {frames}: the demo's frames are not the player's")
for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "PASS: a demo played after the idle time, a real Z ended it, and the title stood as before"
