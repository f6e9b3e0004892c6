#!/usr/bin/env bash
# Continuing a stage game with a real key in the real window on a virtual X
# display: with the normal stages remembered at stage 3, X on the title's
# first row starts them at stage 3 with a new game's score and lives, and
# the remembered file is left as it was.
#
# usage: continue_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: continue_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

readonly frames=240  # about 4 s
data="$work/game"
mkdir -p "$data/user_data"
cp -r "$(dirname -- "$game")/ビットマップ" "$(dirname -- "$game")/データ" "$data/"
printf 'stages 3\r\n' >"$data/user_data/つづき.txt"
cp "$data/user_data/つづき.txt" "$work/before.txt"

(cd "$work" && exec timeout 60 "$game" --data "$data" --demo-idle 0 --frames "$frames" --dump-state "$work/state.json") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
timeout 10 xdotool keydown x || fail "xdotool keydown failed"
sleep 0.15
timeout 10 xdotool keyup x || fail "xdotool keyup failed"
running "$game_pid" || fail "the game ended before the key was let go"
finish

cmp -s "$work/before.txt" "$data/user_data/つづき.txt" || fail "the remembered stage's file changed"
"$python" - "$work/state.json" <<'PY' || fail "X did not continue the normal stages from stage 3"
import json, sys
s = json.load(open(sys.argv[1], encoding="utf-8"))
want = {"GameMode": 1, "StageNo": 2, "Score": 0, "Lives": 2}
got = {"GameMode": s["GameMode"], "StageNo": s["StageNo"], "Score": s["Player"]["Score"], "Lives": s["Player"]["Lives"]}
if got != want:
    print(f"  the state shows {got}, not {want}", file=sys.stderr)
    sys.exit(1)
PY
echo "PASS: X on the title continued the normal stages at stage 3 with score 0 and two lives"
