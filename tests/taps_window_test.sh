#!/usr/bin/env bash
# Taps shorter than a frame in the real window: Down pressed and released
# through the X server with no delay between the two (both reach the game
# between two of its frames), five times on the title. Every tap must move
# the cursor one row, the recording must hold each as one frame of DOWN,
# and the recording must replay headless into the same state.
#
# usage: taps_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: taps_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
readonly frames=300  # about 5.1 s of title
readonly seed=5
readonly taps=5
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

(cd "$work" && exec timeout 60 "$game" --frames "$frames" --seed "$seed" --record "$work/taps.txt" \
  --dump-state "$work/live.json") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
for ((i = 0; i < taps; ++i)); do
  # One request each for the press and the release, sent back to back.
  timeout 10 xdotool keydown --delay 0 Down keyup --delay 0 Down || fail "xdotool failed to tap Down"
  sleep 0.2
done
running "$game_pid" || fail "the game ended before the taps were done; its frames ran out too soon"
finish

(cd "$work" && exec timeout 60 "$game" --headless --seed "$seed" --input "$work/taps.txt" \
  --dump-state "$work/replay.json") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
finish

"$python" - "$work" "$taps" <<'PY' || fail "taps were lost (see above)"
import json, sys
from pathlib import Path

work, taps = Path(sys.argv[1]), int(sys.argv[2])
problems = []
def state(name):
    s = json.loads((work / name).read_text(encoding="utf-8"))
    for clock in ("Now", "NextDue"):
        s["FrameLimiter"].pop(clock)
    return s
live = state("live.json")
if live["Title"]["Cursor"] != taps:
    problems.append(f"{taps} taps of Down moved the title cursor to row {live['Title']['Cursor']}, not {taps}")
lines = [l.split() for l in (work / "taps.txt").read_text(encoding="utf-8").splitlines()
         if l and not l.startswith("#")]
down = sum(int(l[0]) for l in lines if l[1] == "DOWN")
if down != taps:
    problems.append(f"the recording holds {down} frames of DOWN, not one for each of the {taps} taps")
if state("replay.json") != live:
    problems.append("the headless replay of the recording ends in another state")
for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "PASS: $taps taps shorter than a frame each moved the cursor once, were recorded as one frame each and replay"
