#!/usr/bin/env bash
# The settings file in the real window, with real keys through the X
# server: a remapped key steers as the game key it stands for (and is
# recorded as that game key), the file is not written at start-up, F11 and
# M write the new fullscreen and mute settings and keep the rest, and a bad
# line is named with its line and skipped, the other lines counting, and
# kept when the game writes the file. Also: --scale larger than the screen
# opens a window that fits on it.
#
# usage: settings_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: settings_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display  # 1280 x 1024
settings=$XDG_CONFIG_HOME/pomute/settings.ini
mkdir -p "$(dirname "$settings")"

# start ARGS...: the game in its window, found and focused.
start() {
  (cd "$work" && exec timeout 60 "$game" "$@") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window
  timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
  sleep 0.3
}
tap() {
  timeout 10 xdotool key --delay 60 "$@" || fail "xdotool cannot press $*"
  sleep 0.2
}
cursor() { "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["Title"]["Cursor"])' "$1"; }

# --- Down moved to S (and the Down key itself freed for nothing).
printf '# mine\n[keys]\ndown = S\nbutton2 = Down\n' >"$settings"
cp "$settings" "$work/written.ini"
touch -d '2001-01-01' "$settings"
start --frames 240 --seed 3 --record "$work/keys.txt" --dump-state "$work/keys.json"
tap s s Down Down s
finish
[[ $(cursor "$work/keys.json") == 3 ]] || fail "three taps of S (down) and two of Down moved the cursor to $(cursor "$work/keys.json"), not 3"
grep -qE '^[0-9]+ DOWN$' "$work/keys.txt" || fail "S was not recorded as DOWN: $(cat "$work/keys.txt")"
grep -qE '^[0-9]+ X$' "$work/keys.txt" || fail "Down (bound to button 2) was not recorded as X"
cmp -s "$settings" "$work/written.ini" && [[ $(stat -c %Y "$settings") == $(date -d 2001-01-01 +%s) ]] ||
  fail "the settings file was written although no setting changed"

# --- F11 and M write fullscreen = yes and mute = yes, and keep the bindings.
start --frames 120
tap F11
tap m
finish
grep -qx 'fullscreen = yes' "$settings" || fail "F11 did not write fullscreen = yes: $(cat "$settings")"
grep -qx 'mute = yes' "$settings" || fail "M did not write mute = yes: $(cat "$settings")"
grep -qx 'down = S' "$settings" || fail "F11 lost the key binding: $(cat "$settings")"
leftovers=$(find "$(dirname "$settings")" -mindepth 1 ! -name settings.ini)
[[ -z $leftovers ]] || fail "the write left files behind: $leftovers"

# --- The command line wins: --windowed (the file says fullscreen) and a
# --scale too large for the screen, clamped to it.
start --frames 60 --windowed --scale 2
geometry=$(xwininfo -id "$window")
width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
[[ $width == 768 && $height == 512 ]] ||
  fail "--windowed --scale 2 on a 1280 x 1024 screen opened ${width}x${height}, not 768x512"
finish

# --- A bad line among good ones: named with the file and its line, skipped,
# the good lines counting (S is down); M then changes the mute line alone
# and keeps the bad line and the comment.
printf '# mine\n[display]\nscale = 1\nfullscreen = sometimes\n[keys]\ndown = S\nbutton2 = Down\n[sound]\nmute = no  # for now\n' >"$settings"
start --frames 120 --dump-state "$work/broken.json"
tap s
tap m
finish
want="pomute: $settings: line 4: [display] fullscreen takes yes or no, not 'sometimes'; the line is skipped"
[[ $(cat "$work/game.err") == "$want" ]] || fail "a bad line gave: $(cat "$work/game.err")"
[[ $(cursor "$work/broken.json") == 1 ]] || fail "with the good lines counting S (down) did not move the cursor"
printf '# mine\n[display]\nscale = 1\nfullscreen = sometimes\n[keys]\ndown = S\nbutton2 = Down\n[sound]\nmute = yes  # for now\n' >"$work/want.ini"
cmp -s "$settings" "$work/want.ini" || fail "M did not change the mute line alone: $(cat "$settings")"

echo "PASS: a remapped key steers and records as its game key; F11 and M alone write the file; the command line wins; a bad line is named and skipped, the rest counting, and kept when M writes"
