#!/usr/bin/env bash
# Plays a stage mode in the real window with real key presses while
# recording, pauses it twice (P, then a lost focus that only P ends), then
# replays the recording headless and as a demo in the window: all three
# runs must end in the same state (clock readings aside) and the same
# picture, and no frame may have run while the game was paused.
#
# usage: record_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: record_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
readonly frames=420  # about 7.1 s of play at 17 ms a frame
readonly seed=31
readonly focus_pause=5  # seconds the lost focus keeps the game paused
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

# --- The live game, recorded.
(cd "$work" && exec timeout 90 "$game" --frames "$frames" --seed "$seed" --record "$work/live.txt" \
  --dump-state "$work/live.json" --screenshot "$work/live.png" --stats) \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"

hold z 0.15  # the cursor starts on the normal stages
hold Left 0.4
hold z 0.15
hold Right 0.5
hold x 0.15
hold Left 0.3

hold p 0.1  # pause ...
sleep 1.5
running "$game_pid" || fail "the game ended while paused by P"
hold p 0.1  # ... and play on
hold Right 0.3
hold z 0.15

# The focus goes to the desktop and comes back: the game stays paused
# until P, longer than its remaining frames would take.
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
[[ -n $root ]] || fail "cannot find the root window"
timeout 10 xdotool windowfocus "$root" || fail "cannot take the focus away"
sleep 0.5
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the focus back"
sleep "$focus_pause"
running "$game_pid" || fail "the game ran on after losing the focus; it should stay paused until P"
hold p 0.1
hold Left 0.3
finish
cp "$work/game.out" "$work/live.stats"

# --- The recording, replayed headless and as a demo in the window.
(cd "$work" && exec timeout 60 "$game" --headless --seed "$seed" --input "$work/live.txt" \
  --dump-state "$work/replay.json" --screenshot "$work/replay.png") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
finish
(cd "$work" && exec timeout 60 "$game" --seed "$seed" --input "$work/live.txt" \
  --dump-state "$work/demo.json" --screenshot "$work/demo.png") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
finish

cmp -s "$work/live.png" "$work/replay.png" || fail "the headless replay ends on another picture than the live game"
cmp -s "$work/live.png" "$work/demo.png" || fail "the demo ends on another picture than the live game"

"$python" - "$work" "$frames" "$focus_pause" <<'EOF' || fail "the runs differ (see above)"
import json, re, sys
from pathlib import Path

work, frames, focus_pause = Path(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
problems = []

def state(name):
    with open(work / name, encoding="utf-8") as f:
        s = json.load(f)
    # Clock readings differ between a window and the simulated clock.
    for clock in ("Now", "NextDue"):
        s["FrameLimiter"].pop(clock)
    return s

def differences(a, b, path=""):
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            yield from differences(a.get(key), b.get(key), f"{path}.{key}" if path else key)
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, f"{path}[{i}]")
    elif a != b:
        yield f"{path}: {a!r} vs {b!r}"

live = state("live.json")
if live["FrameCount"] != frames:
    problems.append(f"the live game ran {live['FrameCount']} frames, not {frames}")
if live["GameMode"] == 0 and live["Player"]["Score"] == 0 and live["StageNo"] == 0:
    problems.append("the live game never left the title")
for other in ("replay.json", "demo.json"):
    for d in list(differences(live, state(other)))[:5]:
        problems.append(f"{other}: {d}")

script = (work / "live.txt").read_text(encoding="utf-8")
lines = [l for l in script.splitlines() if l and not l.startswith("#")]
recorded = sum(int(l.split()[0]) for l in lines)
if recorded != frames:
    problems.append(f"the recording holds {recorded} frames, not {frames}")
if not script.startswith("# pomute ") or "--seed 31 " not in script:
    problems.append("the recording does not start with the version and the seed")
for key in ("Z", "LEFT", "RIGHT"):
    if not any(key in l.split()[1].split("+") for l in lines):
        problems.append(f"the recording never holds {key}")

stats = (work / "live.stats").read_text(encoding="utf-8")
m = re.search(r"frame interval ms min \S+ median \S+ max (\S+)", stats)
if not m:
    problems.append(f"no frame statistics in: {stats!r}")
elif float(m.group(1)) < focus_pause * 1000 * 0.9:
    problems.append(f"the longest gap between frames is {m.group(1)} ms; a frame ran during the pause")

for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF

echo "PASS: $frames recorded frames with two pauses replay to the same state and picture, headless and as a demo"
