#!/usr/bin/env bash
# Remakes the title's demos in data/デモ/: the autoplay bot plays the first
# minute of a game of each mode from the title (in a scratch copy of the
# data, with no best scores), and pomute-demo-stamp replays each recording
# and writes into it what any later replay must give (frame count, digest
# of the final state, checks on the way).
#
# Run it only on purpose: after a change to the rules or the boards that is
# meant to change how games play, the demos' test fails until the demos
# are made again, and the new demos are then what the game is held to.
#
# usage: scripts/make-demos.sh [BUILD]   (BUILD: the build folder, build-test by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
readonly frames=3600  # about a minute at 17 ms a frame

# Playing order, number, mode and seed. The seeds are picked for a lively
# first minute; any seed makes a valid demo.
readonly demos=(
  "01 stages 1"
  "02 scroller 1"
  "03 count 1"
  "04 extra 1"
  "05 baseball 1"
  "06 uniform 1"
  "07 hybrid 1"
)

[[ -d $build ]] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j 6 --target pomute-autoplay pomute-demo-stamp >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r data "$work/game"
rm -rf "$work/game/user_data" "$work/game/デモ"

rm -rf data/デモ
mkdir -p data/デモ
for entry in "${demos[@]}"; do
  read -r number mode seed <<<"$entry"
  "$build/pomute-autoplay" --mode "$mode" --seed "$seed" --data "$work/game" --record "$work/rec" \
    --stop-after "$frames" >/dev/null
  mv "$work/rec/$mode-seed$seed.txt" "data/デモ/$number-$mode.txt"
  "$build/pomute-demo-stamp" --data "$work/game" --seed "$seed" "data/デモ/$number-$mode.txt"
done
