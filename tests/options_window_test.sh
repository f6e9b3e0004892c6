#!/usr/bin/env bash
# The options screen in the real window with real keys through the X
# server: the title's menu opens it; the bunt key is bound anew by pressing
# the new key (one the swing has is refused); back on the title the line of
# keys names the new key, which then starts a game, whose help names it too.
# The settings file gets just the new key's line: the player's comments,
# the lines the game cannot use and the other settings stay byte for byte.
# The recording keeps the game keys and replays headless to the same end.
#
# usage: options_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: options_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
source "$here/xvfb_support.sh"
command -v xwd >/dev/null 2>&1 || { echo "SKIP: xwd is not installed (Debian package x11-apps)"; exit 77; }
start_display
font=$(dirname -- "$game")/data/データ/フォント.txt
[[ -f $font ]] || font=$here/../data/データ/フォント.txt
settings=$XDG_CONFIG_HOME/pomute/settings.ini
mkdir -p "$(dirname "$settings")"

tap() {
  local key
  for key in "$@"; do
    timeout 10 xdotool key "$key" || fail "xdotool cannot press $key"
    sleep 0.15
  done
}
grab() { timeout 10 xwd -silent -id "$window" >"$work/$1" || fail "xwd cannot read the window"; }
shows() { "$python" "$here/find_text.py" "$work/$1" "$font" "$2" >/dev/null || fail "$3: '$2' is not shown"; }

printf '# my own notes\n[keys]\nbutton2 = X   # swing\n[sound]\nvolume = 80\nloudness = 11\n[colours]\nball = red\n' \
  >"$settings"

(cd "$work" && exec timeout 90 "$game" --frames 700 --seed 5 --lang ja --record "$work/played.txt" \
  --dump-state "$work/end.json" --screenshot-overlay "$work/end.png") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.4

tap Escape Down z  # the title's menu: options
sleep 0.3
grab options.xwd
shows options.xwd "キー: バント・決定" "the options screen"
tap Down Down Down Down Down Down Down Down Down Down Down Down Down Down  # to the bunt key's row (the fifteenth)
tap z x            # the swing's key: refused
tap space          # taken
sleep 0.2
grab bound.xwd
shows bound.xwd "Space" "the bunt key's row"
tap Escape Escape  # back to the menu, and to the title
sleep 0.3
grab title.xwd
shows title.xwd "Space 決定" "the title's line of keys"
tap space          # the new bunt key starts the normal stages
sleep 1
tap F1             # the help stands until the frames run out
wait "$game_pid"
status=$?
game_pid=''
[[ $status == 0 ]] || fail "the game ended with status $status"
shows end.png "Space バント: 来た向きへ打ち返す" "the help"
mode=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["GameMode"])' "$work/end.json")
[[ $mode == 1 ]] || fail "the new bunt key did not start the normal stages (mode $mode)"

expected=$(printf '# my own notes\n[keys]\nbutton2 = X   # swing\nbutton1 = Space\n[sound]\nvolume = 80\nloudness = 11\n[colours]\nball = red\n')
[[ $(cat "$settings") == "$expected" ]] || fail "the settings file holds: $(cat "$settings")"
grep -q ' Z$' "$work/played.txt" || fail "the recording holds no Z: the new key is not recorded as the bunt"
grep -qi 'space' "$work/played.txt" && fail "the recording names the key, not the game key"

(cd "$work" && timeout 60 "$game" --headless --seed 5 --input "$work/played.txt" --dump-state "$work/replay.json") ||
  fail "the replay failed"
"$python" - "$work/end.json" "$work/replay.json" <<'PY' || fail "the replay ends elsewhere"
import json, sys
a, b = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:])
a.pop("FrameLimiter", None); b.pop("FrameLimiter", None)
sys.exit(0 if a == b else 1)
PY
echo "PASS: the options screen binds a key by pressing it, the texts name it, it plays, the file keeps the rest"
