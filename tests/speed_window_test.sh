#!/usr/bin/env bash
# The game speed assist in the real window: a shipped demo played at each
# speed starts its frames at least 17, 20, 24 or 31 ms apart (the median
# close to that) and ends in the same state as the demo played headless,
# clock readings aside: every frame is the same frame, only later.
#
# usage: speed_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: speed_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
readonly frames=200
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

(cd "$work" && exec timeout 60 "$game" --headless --demo 1 --frames "$frames" --dump-state "$work/headless.json") \
  >"$work/game.out" 2>"$work/game.err" || fail "the headless demo failed"

for speed in 100 85 70 55; do
  (cd "$work" && exec timeout 60 "$game" --demo 1 --frames "$frames" --speed "$speed" --stats \
    --dump-state "$work/window-$speed.json") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  finish
  cp "$work/game.out" "$work/stats-$speed.txt"
done

"$python" - "$work" <<'PYEOF' || fail "the speeds differ (see above)"
import json, re, sys
from pathlib import Path

work = Path(sys.argv[1])
problems = []

def state(name):
    with open(work / name, encoding="utf-8") as f:
        s = json.load(f)
    for clock in ("Now", "NextDue"):
        s["FrameLimiter"].pop(clock)
    return s

headless = state("headless.json")
for speed, period in ((100, 17), (85, 20), (70, 24), (55, 31)):
    if state(f"window-{speed}.json") != headless:
        problems.append(f"{speed} %: the window's demo ends in another state than the headless one")
    stats = (work / f"stats-{speed}.txt").read_text(encoding="utf-8")
    m = re.search(r"frame interval ms min (\S+) median (\S+) max \S+\s+\(real time min (\S+) median (\S+)", stats)
    if not m:
        problems.append(f"{speed} %: no frame statistics in {stats!r}")
        continue
    low, median, real_low, real_median = map(float, m.groups())
    print(f"{speed} %: clock min {low} median {median}, real time min {real_low} median {real_median} ms")
    # The clock counts whole milliseconds, and the real time is read a
    # moment after the clock: a frame released late in one millisecond may
    # start the next a little under the period in real time, as at 100 %,
    # and on a loaded machine the reading after the clock may itself come
    # a millisecond or two late. The game's clock is the check that holds;
    # the real time only catches a pace that is plainly wrong.
    if low < period:
        problems.append(f"{speed} %: frames {low} ms apart on the game's clock, under {period}")
    if not period <= median <= period + 2:
        problems.append(f"{speed} %: the median interval is {median} ms, not about {period}")
    if real_low < period - 3:
        problems.append(f"{speed} %: frames {real_low} ms apart in real time, under {period - 3}")

for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PYEOF

echo "PASS: at 100, 85, 70 and 55 % the frames keep their periods and the demo ends as it does headless"
