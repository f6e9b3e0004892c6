#!/usr/bin/env bash
# The Esc menu in the real window with real keys through the X server:
# Esc over a stage game opens the menu and Esc again resumes it; Esc, Down
# and Z leave the game for the title; a paused game left with Esc goes to
# the title too. Each run records what the game read, and the recording
# replayed headless must end in the same state (the menu's keys included).
#
# usage: esc_menu_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: esc_menu_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

field() {
  "$python" -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))[sys.argv[2]])' "$1" "$2"
}

# play NAME KEYS...: a stage game chosen with Z, then the keys (a word
# "pause" presses P), then the window runs out its frames.
play() {
  local name=$1
  shift
  (cd "$work" && exec timeout 60 "$game" --frames 420 --seed 11 --lang ja --dump-state "$work/$name.json" \
    --record "$work/$name.txt") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window
  timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
  sleep 0.3
  tap z
  sleep 0.4
  local key
  for key in "$@"; do
    case $key in
      pause) tap p ;;
      *) tap "$key" ;;
    esac
  done
  finish
  [[ -s $work/$name.json ]] || fail "$name: the game wrote no state dump"
  grep -q ESC "$work/$name.txt" || fail "$name: the recording holds no ESC"
  # The recording, replayed headless, leaves the game where the window did.
  (cd "$work" && timeout 60 "$game" --headless --seed 11 --input "$work/$name.txt" --dump-state "$work/$name.replay.json") ||
    fail "$name: the replay failed"
  "$python" - "$work/$name.json" "$work/$name.replay.json" <<'PY' || fail "$name: the replay ends elsewhere"
import json, sys
a, b = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:])
a.pop("FrameLimiter", None); b.pop("FrameLimiter", None)
sys.exit(0 if a == b else 1)
PY
}

play resume Escape Escape
[[ $(field "$work/resume.json" GameMode) == 1 ]] || fail "Esc twice left the stage game"

play leave Escape Down z
[[ $(field "$work/leave.json" GameMode) == 0 ]] || fail "Esc, Down and Z did not lead to the title"

play paused pause Escape
[[ $(field "$work/paused.json" GameMode) == 0 ]] || fail "Esc in the pause did not lead to the title"

# Quit from the title's menu: the program ends long before its frames run
# out, as closing the window ends it.
(cd "$work" && exec timeout 60 "$game" --frames 3000 --seed 11 --lang ja) >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
# Quit is the menu's last row, where enough presses of down stop.
for key in Escape Down Down Down Down Down Down Down z; do tap "$key"; done
wait_until 10 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "quit in the title's menu did not end the program"
wait "$game_pid"
status=$?
game_pid=''
[[ $status == 0 ]] || fail "quit ended the program with status $status"

echo "PASS: the Esc menu resumes, leaves for the title, is reached from the pause, and replays; the title's quits"
