#!/usr/bin/env bash
# The score tables in the real window with real keys through the X server:
# a side-scroller walk left for the title from the Esc menu enters its
# table, and the name is given there, between the frames, by typing it
# over the name offered; the table keeps it, the settings file remembers
# it for the next game, and the replay of the table's recording makes the
# same game. Then the entry is watched in the window with --replay-entry.
#
# usage: tables_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: tables_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

data="$work/game"
mkdir -p "$data"
cp -r "$(dirname -- "$game")/ビットマップ" "$(dirname -- "$game")/データ" "$data/"
table="$data/user_data/score_tables/scroller.txt"

(cd "$work" && exec timeout 90 "$game" --data "$data" --demo-idle 0 --frames 700 --lang en) \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
# Up twice to the side-scroller, a walk to the right, then the Esc menu's
# way to the title.
tap Up
tap Up
tap z
sleep 0.5
hold Right 0.5
tap Escape
tap Down
tap z
sleep 0.5
[[ -e $table ]] && fail "the game was entered before its name was given"
# The name offered (PLAYER) erased, then typed.
for _ in 1 2 3 4 5 6; do tap BackSpace; done
timeout 10 xdotool type --delay 150 "ann" || fail "xdotool type failed"
sleep 0.3
tap Return
finish

[[ -s $table ]] || fail "the walk did not enter the side-scroller's table"
line=$(grep -v '^#' "$table")
[[ $(cut -f2 <<<"$line") == ann ]] || fail "the table holds '$line', not the name typed"
grep -qx 'name = ann' "$XDG_CONFIG_HOME/pomute/settings.ini" || fail "the settings do not remember the name"
recording="$data/user_data/score_tables/$(cut -f8 <<<"$line")"
[[ -s $recording ]] || fail "the entry has no recording"

# The recording replayed headless, elsewhere, enters the same game.
again="$work/again"
mkdir -p "$again"
cp -r "$data/ビットマップ" "$data/データ" "$again/"
timeout 60 "$game" --headless --data "$again" --seed "$(cut -f6 <<<"$line")" --input "$recording" \
  >"$work/game.out" 2>"$work/game.err" || fail "the replay failed"
replayed=$(grep -v '^#' "$again/user_data/score_tables/scroller.txt")
[[ $(cut -f1,4,7 <<<"$replayed") == "$(cut -f1,4,7 <<<"$line")" ]] ||
  fail "the replay made '$replayed', not '$line'"

# Watched in the window: it plays to the end of its recording and exits.
(cd "$work" && exec timeout 60 "$game" --data "$data" --replay-entry scroller 1 --lang en) \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
finish
grep -q "ann's game" "$work/game.out" || fail "the watched game did not say whose it is"
cmp -s "$table" <(printf '# pomute score table: scroller\n# score\tname\twhen (UTC)\tended\tspeed\tseed\tframes\trecording\n%s\n' "$line") ||
  fail "watching the entry changed its table"
echo "PASS: a walk entered the side-scroller's table under the name typed in the window, and was watched again"
