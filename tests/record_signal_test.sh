#!/usr/bin/env bash
# A recording outlives the end of the game however the game is told to
# end: SIGTERM, SIGHUP (the terminal closing) and SIGINT, headless and in
# the real window. Each time the game ends as the signal ends a program,
# the recording stands in place with no temporary file beside it, and
# replaying it headless runs as many frames as it says it holds.
#
# usage: record_signal_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: record_signal_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

# check_recording NAME SIGNAL STATUS: the game ended by SIGNAL with STATUS.
check_recording() {
  local name=$1 signal=$2 status=$3
  local expected=$((128 + $(kill -l "$signal")))
  ((status == expected)) || fail "$name: ended with status $status after SIG$signal, not $expected"
  local recording=$work/$name.txt
  [[ -s $recording ]] || fail "$name: no recording after SIG$signal"
  local left
  left=$(find "$work" -name "$name.txt.tmp-*" | head -n 1)
  [[ -z $left ]] || fail "$name: a temporary file was left: $left"
  local frames
  frames=$(sed -n 's/^# \([0-9]*\) frames$/\1/p' "$recording")
  [[ -n $frames ]] || fail "$name: the recording does not end with its frame count"
  ((frames > 0)) || fail "$name: the recording holds no frame"
  timeout 120 "$game" --headless --seed 3 --input "$recording" --dump-state "$work/$name.json" \
    >"$work/game.out" 2>"$work/game.err" || fail "$name: the recording does not replay"
  "$python" - "$work/$name.json" "$frames" <<'PY' || fail "$name: the replay ran another number of frames"
import json, sys
count = json.load(open(sys.argv[1]))["FrameCount"]
sys.exit(0 if count == int(sys.argv[2]) else f"{count} frames replayed, {sys.argv[2]} recorded")
PY
  echo "$name: SIG$signal, status $status, $frames frames recorded and replayed"
}

# stop_and_check NAME SIGNAL: sends SIGNAL to the running game, waits for
# it and checks its recording.
stop_and_check() {
  local name=$1 signal=$2
  running "$game_pid" || fail "$name: the game ended early"
  kill -"$signal" "$game_pid"
  wait "$game_pid"
  local status=$?
  game_pid=''
  check_recording "$name" "$signal" "$status"
}

for signal in TERM HUP INT; do
  (cd "$work" && exec timeout 60 "$game" --headless --seed 3 --frames 100000000 --record "$work/headless-$signal.txt") \
    >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  sleep 0.5
  stop_and_check "headless-$signal" "$signal"

  (cd "$work" && exec timeout 60 "$game" --seed 3 --record "$work/window-$signal.txt") \
    >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window
  sleep 1
  stop_and_check "window-$signal" "$signal"
done
