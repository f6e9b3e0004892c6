#!/usr/bin/env bash
# The board editor in the real window on a virtual X display, driven with
# real mouse and key events through the X server: paints cells with clicks,
# a drag, the wheel, [ ] and the keyboard cursor, undoes and redoes, saves,
# and checks the stage file's bytes (only the painted values differ; the
# unchanged sets come back byte for byte); plays the board with F5 and
# leaves with Esc, and the edits are still there; runs the bot check with
# F6 and compares its numbers with pomute-autoplay's for the same board and
# seeds; fails to save into a folder that cannot be written, keeps the
# edits, and saves them once it can; warns once before closing on
# unsaved edits.
#
# usage: editor_window_test.sh PATH/TO/pomute PATH/TO/pomute-autoplay DATA
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: editor_window_test.sh PATH/TO/pomute PATH/TO/pomute-autoplay DATA}
bot=${2:?usage}
shipped=${3:?usage}
game=$(realpath -- "$game")
bot=$(realpath -- "$bot")

source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

data=$work/data
mkdir -p "$data"
cp -r "$shipped/." "$data/"
normal=データ/ブロックデータ.txt
# Board 2 of the copy becomes one target block above the batter, which the
# bot clears in a few seconds of play even under the sanitizers; the first
# board is painted. The copy as prepared is what the saves are held to.
"$python" - "$data/$normal" <<'PY' || fail "cannot prepare the data folder"
import sys
path = sys.argv[1]
boards = open(path, encoding="utf-8").read().split("\n\n")
rows = [[0] * 8 for _ in range(32)]
rows[20][4] = 2
boards[1] = "\n".join(",".join(map(str, r)) for r in rows)
open(path, "w", encoding="utf-8").write("\n\n".join(boards))
PY
cp "$data/$normal" "$work/prepared.txt"

(cd "$work" && exec timeout 300 "$game" --edit --data "$data") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"

# Picture pixels are window pixels at scale 1; cell (r, c) has its middle
# at (64c + 32, 16r + 8).
cell() { echo $((64 * $2 + 32)) $((16 * $1 + 8)); }
click() { timeout 10 xdotool mousemove --window "$window" $(cell "$1" "$2") click "$3" || fail "xdotool click failed"; }
keys() { timeout 20 xdotool key --delay 30 "$@" || fail "xdotool key $* failed"; }
said() { grep -q -- "$1" "$work/game.out"; }
wait_said() { wait_until "${2:-20}" said "$1" || fail "the editor never said '$1'"; }
settle() { sleep 0.4; running "$game_pid" || fail "the editor ended"; }

wait_said "Editing"
click 20 2 1                 # kind 1, picked at the start
keys bracketright            # kind 2
click 21 3 1
keys Down Down Down Down Down Right Right z   # kind 2 at the cursor, (5, 2)
keys ctrl+z ctrl+y           # undone and redone
timeout 10 xdotool click --repeat 2 5 || fail "xdotool wheel failed"   # kind 4
timeout 10 xdotool mousemove --window "$window" $(cell 25 0) mousedown 1 \
  mousemove --window "$window" $(cell 25 7) mouseup 1 || fail "xdotool drag failed"
click 20 2 3                 # the right button clears
settle
keys ctrl+s
wait_said "Saved in"

# What the file must hold: the prepared text with just these values of the
# first board rewritten.
expect() {
  "$python" - "$work/prepared.txt" "$data/$normal" "$@" <<'PY'
import re, sys
shipped, saved, cells = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3:]
spans = [m.span() for m in re.finditer(rb"[^,\s]+", shipped)]
want = dict()
for c in cells:
    r, col, kind = (int(v) for v in c.split(":"))
    want[r * 8 + col] = str(kind).encode()
out, last = b"", 0
for n, (a, b) in sorted((n, spans[n]) for n in want):
    if shipped[a:b] != want[n]:
        out += shipped[last:a] + want[n]
        last = b
out += shipped[last:]
if out != saved:
    print("  the saved file differs from the prepared one with", " ".join(cells))
    sys.exit(1)
PY
}
painted=(21:3:2 5:2:2 20:2:0)
for c in 0 1 2 3 4 5 6 7; do painted+=(25:$c:4); done
expect "${painted[@]}" || fail "the first save"
for f in データ/エキストラブロックデータ.txt データ/ハイブリッドブロックデータ.txt; do
  cmp -s "$shipped/$f" "$data/$f" || fail "the unchanged $f was not saved byte for byte"
done

# --- Test play: an edit not yet saved, F5, a bunt to serve, Esc.
click 10 0 1
settle
keys F5
sleep 1.5
keys z
sleep 0.5
keys Escape
wait_said "Test play left with Esc"
keys ctrl+s
wait_until 10 expect "${painted[@]}" 10:0:4 || fail "the edit made before the test play was lost"

# --- The bot check on board 2: the same numbers as pomute-autoplay.
keys Next F6
wait_said "bot on normal 2, seed 5" 240
keys Prior
"$bot" --data "$data" --board 2 --seed 1 --seeds 5 --jobs 2 >"$work/bot.txt" 2>&1
for seed in 1 2 3 4 5; do
  read -r cleared frames lost < <(awk -v s="$seed" '$1 == "stages" && $2 == 2 && $3 == s {print $4, $5, $6}' "$work/bot.txt")
  [[ -n ${frames:-} ]] || fail "pomute-autoplay printed no row for seed $seed: $(cat "$work/bot.txt")"
  word=cleared
  [[ $cleared == yes ]] || word="not cleared"
  said "bot on normal 2, seed $seed: $word, $frames frames, $lost lost" ||
    fail "the bot check's seed $seed differs from pomute-autoplay ($cleared, $frames frames, $lost lost)"
done

# --- A folder that cannot be written: a file where データ should be.
mv "$data/データ" "$work/moved"
echo "not a folder" >"$data/データ"
click 30 1 1
settle
keys ctrl+s
wait_said "Not saved"
rm "$data/データ"
mv "$work/moved" "$data/データ"
keys ctrl+s
wait_until 10 expect "${painted[@]}" 10:0:4 30:1:4 || fail "the edit kept through the failed save was not saved"

# --- Closing with unsaved edits warns once; the second close leaves.
# SDL turns SIGTERM into the request to close, as a window manager's close
# button does; it goes to the editor itself, under `timeout`.
read -r editor_pid _ <"/proc/$game_pid/task/$game_pid/children"
[[ -n $editor_pid ]] || fail "cannot find the editor's process"
click 31 7 1
settle
kill -TERM "$editor_pid"
wait_said "Unsaved edits"
settle
kill -TERM "$editor_pid"
wait "$game_pid"
status=$?
game_pid=''
((status == 0)) || fail "the editor exited with status $status"
echo "PASS"
