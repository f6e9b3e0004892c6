#!/usr/bin/env bash
# The day's game from the real window. Without an online board the daily
# key says the game needs one. With a real board up, the key on the
# side-scroller's row starts the day's game on the board's seed; its result
# is sent with the day's date and ranked on the day's board, and its
# recording (the board's copy, and the player's score table's) has the
# day's seed in its head and replays headless to the same score.
#
# usage: daily_window_test.sh PATH/TO/pomute PATH/TO/pomute-server
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: daily_window_test.sh PATH/TO/pomute PATH/TO/pomute-server}
server=${2:?usage: daily_window_test.sh PATH/TO/pomute PATH/TO/pomute-server}
[[ -x $game && -x $server ]] || { echo "FAIL: $game or $server is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
source "$here/xvfb_support.sh"
command -v xwd >/dev/null 2>&1 || { echo "SKIP: xwd is not installed (Debian package x11-apps)"; exit 77; }
command -v curl >/dev/null 2>&1 || { echo "SKIP: curl is not installed"; exit 77; }
start_display
font=$(dirname -- "$game")/データ/フォント.txt
[[ -f $font ]] || font=$here/../data/データ/フォント.txt
grab() { timeout 10 xwd -silent -id "$window" >"$work/$1" || fail "xwd cannot read the window"; }
shows() { "$python" "$here/find_text.py" "$work/$1" "$font" "$2" >/dev/null || fail "$3: '$2' is not shown"; }
# json EXPRESSION: the expression of the JSON read, named j.
json() { "$python" -c 'import json, sys; print(eval(sys.argv[1], {"j": json.load(sys.stdin)}))' "$1"; }

data="$work/game"
mkdir -p "$data"
cp -r "$(dirname -- "$game")/ビットマップ" "$(dirname -- "$game")/データ" "$data/"
mkdir -p "$XDG_CONFIG_HOME/pomute"

# No board: the key says so and the title stays as it is.
(cd "$work" && exec timeout 60 "$game" --data "$data" --demo-idle 0 --frames 150 --lang en) \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
tap g
grab alone.xwd
shows alone.xwd "The daily game needs the online board" "the daily key without a board"
finish

port=$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$server" --port "$port" --data "$data" --database "$work/scores.db" --allow-root >"$work/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; cleanup' EXIT
board="http://127.0.0.1:$port"
for _ in $(seq 50); do
  curl -sf "$board/api/health" >/dev/null && break
  sleep 0.2
done
day=$(curl -sf "$board/api/daily") || fail "the board gives no day's seed"
date=$(json 'j["date"]' <<<"$day")
seed=$(json 'j["seed"]' <<<"$day")
printf '[online]\nserver = %s\n' "$board" >"$XDG_CONFIG_HOME/pomute/settings.ini"

(cd "$work" && exec timeout 90 "$game" --data "$data" --demo-idle 0 --frames 700 --lang en) \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.5   # the day's seed, fetched at start
tap Up
tap Up      # the side-scroller's row
tap g       # the day's game of it starts
sleep 0.3
hold Right 0.5
tap Escape
tap Down
tap z       # to the title: the game ends with its distance
sleep 0.5
tap Return  # the score table's name: the one offered
tap z       # the online board's offer: submit
sleep 1.5
grab answer.xwd
shows answer.xwd "Daily game 1" "the result's place on the day's board"
tap z       # the answer: closed
finish

entries=$(curl -sf "$board/api/boards/scroller?daily=$date") || fail "the day's board does not answer"
[[ $(json 'len(j["entries"])' <<<"$entries") == 1 ]] || fail "the day's board: $entries"
[[ $(json 'j["entries"][0]["name"]' <<<"$entries") == PLAYER ]] || fail "the day's board: $entries"
score=$(json 'j["entries"][0]["score"]' <<<"$entries")
id=$(json 'j["entries"][0]["id"]' <<<"$entries")
((score > 0)) || fail "the day's game walked nowhere: $entries"
curl -sf "$board/api/entries/$id/recording" >"$work/board.txt" || fail "the board gives no recording"
head -1 "$work/board.txt" | grep -q -- "--seed $seed --input" || fail "the board's recording: $(head -3 "$work/board.txt")"
grep -qx "# daily game of $date" "$work/board.txt" || fail "the board's recording names no day: $(head -5 "$work/board.txt")"

# Replayed headless into a folder of its own, the board's recording enters
# that folder's table with the same distance; the player's own table holds
# the game with a recording that replays.
replayed="$work/replayed"
mkdir -p "$replayed"
cp -r "$data/ビットマップ" "$data/データ" "$replayed/"
"$game" --headless --data "$replayed" --seed "$seed" --input "$work/board.txt" >/dev/null 2>"$work/replay.err" ||
  fail "the board's recording does not replay: $(cat "$work/replay.err")"
"$game" --scores scroller --data "$replayed" >"$work/replayed.txt" 2>&1
grep -Eq "^  1\. +$score px +PLAYER .*replays$" "$work/replayed.txt" ||
  fail "the replay does not walk $score px: $(cat "$work/replayed.txt")"
"$game" --scores scroller --data "$data" >"$work/own.txt" 2>&1
grep -Eq "^  1\. +$score px +PLAYER .*replays$" "$work/own.txt" ||
  fail "the player's table does not hold the day's game: $(cat "$work/own.txt")"
echo "ok"
