#!/usr/bin/env bash
# Makes the pictures the AppStream metainfo shows (dist/screenshots/) with
# the game's own --screenshot: the title, and a normal stage in play replayed
# from dist/screenshots/stage.txt. Run it after a change to what they show.
#
# usage: tools/make_screenshots.sh [BUILD_DIR]   (default build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build-test}/pomute
[[ -x $game ]] || { echo "no game at $game: build it first (scripts/test.sh)" >&2; exit 1; }
shots=dist/screenshots
"$game" --headless --seed 1 --frames 60 --screenshot "$shots/title.png"
"$game" --headless --seed 1 --input "$shots/stage.txt" --screenshot "$shots/stage.png"
echo "wrote $shots/title.png and $shots/stage.png"
