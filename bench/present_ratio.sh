#!/usr/bin/env bash
# The cost of the window's frame against its floor, on one virtual X
# display: the CPU share of a windowed title run (`pomute --frames N
# --stats`) and of the bare loop that only copies a 768 x 512 picture into
# the window's pixels and presents it, paced the same way
# (pomute_present_floor), one run each, and their ratio.
#
# usage: bench/present_ratio.sh BUILD_DIR [FRAMES]   (default 1200, ~20 s each)
set -uo pipefail

build=$(realpath -- "${1:?usage: present_ratio.sh BUILD_DIR [FRAMES]}")
frames=${2:-1200}
game=$build/pomute
floor=$build/bench/pomute_present_floor
[[ -x $game && -x $floor ]] || { echo "build $game and $floor first" >&2; exit 1; }
source "$(dirname -- "${BASH_SOURCE[0]}")/../tests/xvfb_support.sh"
start_display

share() { sed -n 's/.*cpu \([0-9.]*\)% of wall.*/\1/p'; }
floor_cpu=$("$floor" --frames "$frames" | share)
game_cpu=$(cd "$work" && "$game" --frames "$frames" --stats | share)
[[ -n $floor_cpu && -n $game_cpu ]] || fail "a run printed no CPU share"
echo "bare copy-and-present loop: $floor_cpu % of a core"
echo "windowed title run:         $game_cpu % of a core"
awk -v g="$game_cpu" -v f="$floor_cpu" 'BEGIN { printf "ratio:                      %.2f\n", g / f }'
