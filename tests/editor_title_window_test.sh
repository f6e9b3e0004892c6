#!/usr/bin/env bash
# The board editor reached from the title in the real window on a virtual
# X display, with real keys through the X server: the title's menu lends
# the window to the editor; F1 shows its help over the board and F1 puts
# it away; the bot check's verdict, in Japanese, stands whole in the panel
# (no line runs into the panel's right edge, where a cut line would end);
# Esc gives the window back to the title, which stands as before, and the
# game goes on there: E opens the editor again, and the menu then quits.
#
# usage: editor_title_window_test.sh PATH/TO/pomute DATA
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: editor_title_window_test.sh PATH/TO/pomute DATA}
shipped=${2:?usage}
game=$(realpath -- "$game")
here=$(dirname -- "${BASH_SOURCE[0]}")
source "$here/xvfb_support.sh"
command -v xwd >/dev/null 2>&1 || { echo "SKIP: xwd is not installed (Debian package x11-apps)"; exit 77; }
start_display

data=$work/data
mkdir -p "$data"
cp -r "$shipped/." "$data/"
# Board 2 becomes one target above the batter, which the bot clears in a
# few seconds, even under the sanitizers.
"$python" - "$data/データ/ブロックデータ.txt" <<'PY' || fail "cannot prepare the data folder"
import sys
path = sys.argv[1]
boards = open(path, encoding="utf-8").read().split("\n\n")
rows = [[0] * 8 for _ in range(32)]
rows[20][4] = 2
boards[1] = "\n".join(",".join(map(str, r)) for r in rows)
open(path, "w", encoding="utf-8").write("\n\n".join(boards))
PY

# The title as the window shows it, the overlay's words over it.
"$game" --headless --frames 1 --lang ja --data "$data" --screenshot-overlay "$work/title.png" >/dev/null 2>&1 ||
  fail "the headless game cannot take the title's screenshot"

(cd "$work" && exec timeout 300 "$game" --demo-idle 0 --lang ja --data "$data") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"

keys() { timeout 20 xdotool key --delay 80 "$@" || fail "xdotool key $* failed"; }
said() { grep -q -- "$1" "$work/game.out"; }
wait_said() { wait_until "${2:-20}" said "$1" || fail "the editor never said '$1'"; }
grab() { timeout 10 xwd -silent -id "$window" >"$work/$1" || fail "xwd cannot read the window"; }
shows_title() { grab now.xwd && "$python" "$here/pictures.py" "$work/title.png" "$work/now.xwd" 1 >/dev/null 2>&1; }

# What the picture shows, read from a window dump (picture pixels are
# window pixels at scale 1, the picture centred in the window): the help
# or the board on the playfield, or whether the panel's lines fit.
picture() {
  "$python" - "$here" "$work/$1" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from pictures import read_xwd
w, h, rows = read_xwd(sys.argv[2])
left, top = (w - 768) // 2, (h - 512) // 2
at = lambda x, y: rows[top + y][left + x]
panel_colour = 0xC0C0FF
what = sys.argv[3]
if what in ("help", "board"):
    # The playfield: the help stands on the panel's colour with its words
    # in ink; the board is the field's grass and dirt.
    plain = sum(at(x, y) == panel_colour for y in range(8, 504, 4) for x in range(8, 504, 4))
    share = plain / (124 * 124)
    ok = share > 0.6 if what == "help" else share < 0.1
    if not ok:
        print(f"  the playfield is {share:.0%} the panel's colour")
    sys.exit(0 if ok else 1)
if what == "fits":
    # Under the palette, no line reaches the panel's last four columns:
    # a line cut short there would.
    inked = [(x, y) for y in range(402, 512) for x in range(512 + 250, 768) if at(x, y) != panel_colour]
    if inked:
        print(f"  ink at the panel's right edge, e.g. {inked[0]}")
    sys.exit(0 if not inked else 1)
PY
}

wait_until 10 shows_title || fail "the window does not show the title at first"

# --- The title's menu: Esc, down to "ボードを編集", Z.
keys Escape Down Down Down z
wait_said "Editing"
sleep 0.5
keys F1
shows() { grab "$1.xwd" && picture "$1.xwd" "$1" >/dev/null; }
wait_until 10 shows help || fail "F1 did not show the help over the board: $(picture help.xwd help)"
keys F1
wait_until 10 shows board || fail "the second F1 did not put the help away: $(picture board.xwd board)"

# --- The bot check of board 2: its verdict fits the panel.
keys Next F6
wait_said "bot on normal 2: cleared" 240
sleep 0.5
grab verdict.xwd
picture verdict.xwd fits || fail "the bot's verdict runs into the panel's edge"

# --- Esc: back to the title, as it stood; the game goes on there.
keys Escape
wait_until 10 shows_title || fail "Esc did not give the window back to the title"
running "$game_pid" || fail "the game ended with the editor"
# The editor's key on the title, named there, opens it too.
keys e
wait_until 20 bash -c "[[ \$(grep -c Editing '$work/game.out') == 2 ]]" || fail "E on the title did not open the editor"
sleep 0.5
keys Escape
wait_until 10 shows_title || fail "the second Esc did not give the window back to the title"
keys Escape Down Down Down Down Down Down Down z
wait_until 10 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the title's menu did not quit after the editor"
wait "$game_pid"
status=$?
game_pid=''
((status == 0)) || fail "the game exited with status $status"
echo "PASS"
