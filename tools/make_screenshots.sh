#!/usr/bin/env bash
# Makes the pictures the AppStream metainfo shows (dist/screenshots/) with
# the game's own --screenshot: the title, and a normal stage in play replayed
# from dist/screenshots/stage.txt, which the autoplay bot records afresh (a
# game from the title, cut at frame 6000). Run it after a change to what they
# show, and after any change to the normal boards: the package test replays
# stage.txt and expects it to be a game still in play.
#
# usage: tools/make_screenshots.sh [BUILD_DIR]   (default build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
game=$build/pomute
bot=$build/pomute-autoplay
for program in "$game" "$bot"; do
  [[ -x $program ]] || { echo "no $program: build it first (scripts/test.sh)" >&2; exit 1; }
done
shots=dist/screenshots
records=$(mktemp -d)
trap 'rm -rf "$records"' EXIT
"$bot" --mode stages --seed 1 --stop-after 6000 --record "$records" >/dev/null
{
  echo "# A game of the normal stages played by pomute-autoplay (seed 1), cut at"
  echo "# frame 6000; tools/make_screenshots.sh records it and replays it with"
  echo "#   pomute --headless --seed 1 --input dist/screenshots/stage.txt --screenshot stage.png"
  grep -v '^#' "$records/stages-seed1.txt"
} >"$shots/stage.txt"
"$game" --headless --seed 1 --frames 60 --screenshot "$shots/title.png"
"$game" --headless --seed 1 --input "$shots/stage.txt" --no-save --screenshot "$shots/stage.png" \
  --dump-state "$records/stage.json"
stage=$(( $(grep -o '"StageNo": [0-9]*' "$records/stage.json" | grep -o '[0-9]*$') + 1 ))
echo "wrote $shots/stage.txt, $shots/title.png and $shots/stage.png (normal stage $stage in play:" \
  "the metainfo's caption names it)"
