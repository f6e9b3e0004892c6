#!/usr/bin/env bash
# The online score board from the real window: with the board down, a
# side-scroller walk left for the title is offered on its result, Z sends
# it, the result says it is kept, and the queue holds it; once the board is
# up, the next start sends it and the board ranks it under the player's name.
#
# usage: online_window_test.sh PATH/TO/pomute PATH/TO/pomute-server
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: online_window_test.sh PATH/TO/pomute PATH/TO/pomute-server}
server=${2:?usage: online_window_test.sh PATH/TO/pomute PATH/TO/pomute-server}
[[ -x $game && -x $server ]] || { echo "FAIL: $game or $server is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

data="$work/game"
mkdir -p "$data"
cp -r "$(dirname -- "$game")/ビットマップ" "$(dirname -- "$game")/データ" "$data/"
queue="$data/user_data/online_queue"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$XDG_CONFIG_HOME/pomute"
printf '[online]\nserver = http://127.0.0.1:%s\n' "$port" >"$XDG_CONFIG_HOME/pomute/settings.ini"

(cd "$work" && exec timeout 90 "$game" --data "$data" --demo-idle 0 --frames 700 --lang en) \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
tap Up
tap Up
tap z
sleep 0.5
hold Right 0.5
tap Escape
tap Down
tap z
sleep 0.5
tap Return  # the score table's name: the one offered
tap z       # the online board's offer: submit
sleep 1
tap z       # the answer: closed
finish

secret=$(grep -E '^secret = [0-9a-f]{32}$' "$XDG_CONFIG_HOME/pomute/settings.ini") ||
  fail "the settings keep no secret for the name"
grep -q "${secret#secret = }" "$work/game.out" "$work/game.err" && fail "the secret was printed"
kept=("$queue"/*.submission)
[[ -f ${kept[0]} && ${#kept[@]} == 1 ]] || fail "the queue does not hold the game sent while the board was down"

"$server" --port "$port" --data "$data" --database "$work/scores.db" --allow-root >"$work/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; cleanup' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/api/health" >/dev/null && break
  sleep 0.2
done
(cd "$work" && exec timeout 60 "$game" --data "$data" --demo-idle 0 --frames 300 --lang en) \
  >"$work/game2.out" 2>"$work/game2.err" &
game_pid=$!
finish
[[ -z $(ls "$queue") ]] || fail "the queue still holds the game once the board is up: $(ls "$queue"; cat "$work/game2.err")"
board=$(curl -sf "http://127.0.0.1:$port/api/boards/scroller") || fail "the board does not answer"
grep -q '"name":"PLAYER"' <<<"$board" || fail "the board does not rank the game: $board"
echo "ok"
