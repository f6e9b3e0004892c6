#!/usr/bin/env bash
# The mouse steering the batter in the real window, through the X server:
# with `[input] pointer = on`, a game of the normal stages is chosen with
# Z, then the mouse is moved over the playfield, left of the batter. He
# must walk there in his own steps and stop under it, the recording must
# hold the LEFT frames the mouse produced (and nothing the mouse did not
# ask for), and the recording must replay headless, with no mouse, into
# the same state. Without the setting, the same moves leave him standing.
#
# usage: pointer_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: pointer_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
readonly frames=420  # about 7 s
readonly seed=5
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

# play NAME: one game in the window, recorded as NAME.txt and dumped as
# NAME.json; the mouse stands far from the window until the game is on.
play() {
  local name=$1
  timeout 10 xdotool mousemove 1270 1010 || fail "xdotool cannot move the mouse"
  (cd "$work" && exec timeout 60 "$game" --frames "$frames" --seed "$seed" --record "$work/$name.txt" \
    --dump-state "$work/$name.json") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window
  timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
  sleep 0.3
  hold z 0.1
  sleep 2  # the start banner goes
  # Across the panel first (which steers nothing), then over the
  # playfield, left of the batter, at x 100 of the picture.
  timeout 10 xdotool mousemove --window "$window" 700 300 || fail "xdotool cannot move the mouse"
  sleep 0.3
  timeout 10 xdotool mousemove --window "$window" 100 300 || fail "xdotool cannot move the mouse"
  sleep 1.5
  running "$game_pid" || fail "the game ended before the mouse was done; its frames ran out too soon"
  finish
}

mkdir -p "$work/config/pomute"
printf '[input]\npointer = on\n' >"$work/config/pomute/settings.ini"
play steered
rm "$work/config/pomute/settings.ini"
play unsteered

(cd "$work" && exec timeout 60 "$game" --headless --seed "$seed" --input "$work/steered.txt" \
  --dump-state "$work/replay.json") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
finish

"$python" - "$work" <<'PY' || fail "the mouse did not steer as it should (see above)"
import json, sys
from pathlib import Path

work = Path(sys.argv[1])
problems = []
def state(name):
    s = json.loads((work / name).read_text(encoding="utf-8"))
    for clock in ("Now", "NextDue"):
        s["FrameLimiter"].pop(clock)
    return s
def held(name):
    frames = {}
    for line in (work / name).read_text(encoding="utf-8").splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        for key in words[1].split("+"):
            frames[key] = frames.get(key, 0) + int(words[0])
    return frames
steered, unsteered = state("steered.json"), state("unsteered.json")
if steered["GameMode"] != 1 or unsteered["GameMode"] != 1:
    problems.append(f"Z did not start the normal stages: modes {steered['GameMode']}, {unsteered['GameMode']}")
# From x 256 in steps of 5 until the bat's middle (x + 16) is within
# half a step of the mouse at 100: x 86, 34 steps.
if steered["Player"]["X"] != 86:
    problems.append(f"the batter stands at x {steered['Player']['X']}, not 86 under the mouse")
if unsteered["Player"]["X"] != 256:
    problems.append(f"without the setting the mouse moved the batter to x {unsteered['Player']['X']}")
keys = held("steered.txt")
if keys.get("LEFT") != 34:
    problems.append(f"the recording holds {keys.get('LEFT', 0)} frames of LEFT, not the 34 steps the mouse made")
if keys.get("RIGHT") or keys.get("UP") or keys.get("X"):
    problems.append(f"the recording holds keys the mouse never asked for: {keys}")
if state("replay.json") != steered:
    problems.append("the headless replay of the recording ends in another state")
for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "PASS: the mouse walked the batter under it, the recording holds the keys it produced and replays without it"
