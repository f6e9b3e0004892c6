#!/usr/bin/env bash
# A whole game played by pomute-autoplay from the title, in a scratch copy
# of the shipped data, must end as its mode should (the last stage cleared,
# not the game-over banner). With "replay", the game itself then plays the
# bot's record, and its final state must equal the bot's.
#   autoplay_game.sh AUTOPLAY POMUTE DATA MODE [replay]
set -euo pipefail
autoplay=$1 pomute=$2 data=$3 mode=$4 replay=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/game"
rm -rf "$work/game/user_data"
"$autoplay" --mode "$mode" --seed 1 --data "$work/game" --record "$work" --dump-state "$work/bot.json"
[ -n "$replay" ] || exit 0
"$pomute" --headless --seed 1 --data "$work/game" --input "$work/$mode-seed1.txt" \
  --dump-state "$work/replay.json"
python3 - "$work/bot.json" "$work/replay.json" <<'PY'
import json, sys
bot, replay = (json.load(open(p)) for p in sys.argv[1:3])
differ = sorted(k for k in bot.keys() | replay.keys() if bot.get(k) != replay.get(k))
if differ:
    sys.exit("the replay ends in another state: " + ", ".join(differ))
print("the replay ends in the bot's final state")
PY
