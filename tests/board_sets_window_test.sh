#!/usr/bin/env bash
# A board set of one's own in the real window on a virtual X display, with
# real keys and mouse through the X server, on a data folder the game may
# not write (as an installed game's): the title's menu opens the editor on
# a new set copied from the shipped boards, a click paints a cell, Ctrl+S
# saves the set into the user's data folder (its file holds the shipped
# values with just that one changed; the data folder is as it was); back
# on the title, Tab puts the set in play and Z starts a game of it; the
# recording notes the set where it was chosen, and its replay plays the
# painted board.
#
# usage: board_sets_window_test.sh PATH/TO/pomute DATA
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: board_sets_window_test.sh PATH/TO/pomute DATA}
shipped=${2:?usage}
game=$(realpath -- "$game")
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

data=$work/data
mkdir -p "$data"
cp -r "$shipped/." "$data/"
chmod -R a-w "$data"
export XDG_DATA_HOME=$work/xdg
set_folder="$XDG_DATA_HOME/pomute/boards/my boards"
normal=ブロックデータ.txt

(cd "$work" && exec timeout 300 "$game" --demo-idle 0 --lang en --data "$data" --frames 700 \
  --record "$work/rec.txt") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"

keys() { timeout 20 xdotool key --delay 120 "$@" || fail "xdotool key $* failed"; }
said() { grep -q -- "$1" "$work/game.out"; }
wait_said() { wait_until "${2:-20}" said "$1" || fail "the editor never said '$1'"; }

sleep 0.5
# The title's menu: start, options, help, edit boards, quit.
keys Escape Down Down Down z
wait_said "Editing a new board set"
keys bracketright            # kind 2, a target
timeout 10 xdotool mousemove --window "$window" 32 8 click 1 || fail "xdotool click failed"   # cell (0, 0)
sleep 0.4
keys ctrl+s
wait_said "Saved in $set_folder"
"$python" - "$shipped/データ/$normal" "$set_folder/$normal" <<'PY' || fail "the set's file is not the shipped one with cell (0, 0) painted"
import re, sys
shipped, saved = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
first = re.search(rb"[^,\s]+", shipped)
sys.exit(0 if saved == shipped[:first.start()] + b"2" + shipped[first.end():] else 1)
PY
[[ -f "$set_folder/セット.txt" ]] || fail "the set has no セット.txt"
chmod -R u+w "$data"
diff -r "$shipped" "$data" >/dev/null || fail "the data folder changed"

keys Escape                  # back to the title
sleep 0.6
keys Tab                     # the set in play
sleep 0.4
keys z                       # a game of the normal stages, until the frames run out
finish

digest=$("$game" --list-sets | awk '/my boards/ {print $1}')
[[ -n $digest ]] || fail "the set is not listed: $("$game" --list-sets)"
grep -q "^# board set: $digest my boards$" "$work/rec.txt" || fail "the recording does not note the set chosen"
"$game" --headless --no-save --data "$data" --input "$work/rec.txt" --dump-state "$work/replay.json" \
  >/dev/null 2>"$work/replay.err" || fail "the recording does not replay: $(cat "$work/replay.err")"
"$python" - "$work/replay.json" <<'PY' || fail "the replay did not play the set's board"
import json, sys
j = json.load(open(sys.argv[1], encoding="utf-8"))
# A game of the normal stages, on the set's boards.
ok = j["GameMode"] == 1 and j["Grid"]["Kind"][0] == 2
if not ok:
    print(f"  mode {j['GameMode']}, cell (0, 0) in play {j['Grid']['Kind'][0]}")
sys.exit(0 if ok else 1)
PY
echo "PASS"
