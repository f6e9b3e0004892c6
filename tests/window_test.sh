#!/usr/bin/env bash
# Plays the real game in a real window on a virtual X display: finds the
# window by its caption, checks the caption and the 768 x 512 client area,
# holds Down through the X server and checks in the state dump that the
# title cursor moved. This is the keyboard path the player uses, from the
# window's key events to the title menu, not the scripted input. First,
# with no display at all, the game must refuse to start instead of running
# on in a window nobody can see.
#
# usage: window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
readonly frames=400  # about 6.8 s of title at 17 ms a frame

# --- No display: one line and exit status 1, at once (timeout's 124 means
# the game ran on unseen). No X tools are needed for this part.
no_display_err=$(cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  timeout 20 "$game" 2>&1 >/dev/null)
status=$?
((status == 1)) || { echo "FAIL: with no display the game exited with status $status, not 1" >&2; exit 1; }
grep -q 'cannot open the window: no display; use --headless' <<<"$no_display_err" ||
  { echo "FAIL: with no display the game said: $no_display_err" >&2; exit 1; }

source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

# --- The game, in its window, for a fixed number of frames.
(cd "$work" && exec timeout 60 "$game" --frames "$frames" --dump-state "$work/state.json") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

find_window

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
finish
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

echo "PASS: no display refused; window '$name' ${width}x${height}; holding Down moved the title cursor from 0 to $cursor"
