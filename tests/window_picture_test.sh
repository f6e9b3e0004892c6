#!/usr/bin/env bash
# Checks what the real window shows, pixel for pixel, against the game's
# own screenshot of the same frame: the title with the overlay over it
# (its keys along the top) unscaled and at twice the size (the copying
# paths), a stage with its status panel and nothing over it (on an X
# display the back buffer is shared with the server, not copied), and the
# same stage paused, with "一時停止" and the keys that resume or leave
# under it and nothing else changed; and a fullscreen with --fit, filled as
# far as the picture's shape allows.
#
# usage: window_picture_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: window_picture_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
here=$(dirname -- "${BASH_SOURCE[0]}")
screen_size=1600x1200x24  # room for the window at twice the size
source "$here/xvfb_support.sh"
command -v xwd >/dev/null 2>&1 || { echo "SKIP: xwd is not installed (Debian package x11-apps)"; exit 77; }
# A window manager, for fullscreen (without one X has none).
command -v matchbox-window-manager >/dev/null 2>&1 ||
  { echo "SKIP: matchbox-window-manager is not installed (Debian package matchbox-window-manager)"; exit 77; }
start_display

# The paused marker's plate and the note under it, in picture pixels.
readonly marker=(96 230 320 86)

grab() { timeout 10 xwd -silent -id "$window" >"$work/$1" || fail "xwd cannot read the window"; }
start() {
  (cd "$work" && exec timeout 60 "$game" "$@") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window
}
same() { "$python" "$here/pictures.py" "$@" || fail "the window does not show the game's picture: $*"; }

# --- The title, which stands still: shown unscaled, then at twice the size.
start --frames 150 --scale 1 --lang ja --screenshot-overlay "$work/title.png"
sleep 1
grab title.xwd
finish
same "$work/title.png" "$work/title.xwd" 1

start --frames 150 --scale 2 --lang ja --screenshot-overlay "$work/title2.png"
sleep 1
grab title2.xwd
finish
same "$work/title2.png" "$work/title2.xwd" 2

# --- A stage, standing still once its start banner has gone (but for the
# ball spinning on the bat), paused and then played on.
start --frames 360 --scale 1 --seed 5 --screenshot "$work/stage.png" --dump-state "$work/stage.json"
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
hold z 0.15
sleep 2
hold p 0.1
sleep 0.5
grab paused.xwd
hold p 0.1
sleep 0.5
grab stage.xwd
finish
ball=$("$python" -c '
import json, sys
b = json.load(open(sys.argv[1], encoding="utf-8"))["Ball"]
print(*(int(v) for v in (b["X"], b["Y"], b["Right"] - b["X"], b["Bottom"] - b["Y"])))' "$work/stage.json") ||
  fail "no ball in the state dump"
read -r -a ball <<<"$ball"
same "$work/stage.png" "$work/stage.xwd" 1 --ignore "${ball[@]}"
same "$work/stage.png" "$work/paused.xwd" 1 --marker "${marker[@]}" --ignore "${ball[@]}"

# --- Fullscreen with --fit: the picture as wide as the 1600 x 1200 screen
# (1600 x 1066, not the 1536 x 1024 of a whole multiple), centred, each
# window pixel the picture's pixel under it.
matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
wm_pid=$!
sleep 0.5
start --frames 150 --fullscreen --fit --lang ja --screenshot-overlay "$work/fit.png"
sleep 1
grab fit.xwd
finish
stop "$wm_pid"
"$python" - "$here" "$work/fit.png" "$work/fit.xwd" <<'PY' || fail "the fitted fullscreen picture is wrong (see above)"
import sys
sys.path.insert(0, sys.argv[1])
from pictures import read_png, read_xwd

shot_w, shot_h, shot = read_png(sys.argv[2])
win_w, win_h, win = read_xwd(sys.argv[3])
width, height = win_w, win_w * shot_h // shot_w
top = (win_h - height) // 2
problems = []
if (win_w, win_h) != (1600, 1200):
    problems.append(f"the fullscreen window is {win_w} x {win_h}, not the screen's 1600 x 1200")
else:
    # Away from the picture's pixel edges, where rounding may go either way.
    wrong = 0
    for y in range(top + 2, top + height - 2, 7):
        for x in range(2, width - 2, 7):
            # The picture's pixel under the window pixel's centre.
            sx, sy = (x + 0.5) * shot_w / width, (y - top + 0.5) * shot_h / height
            if sx % 1 < 0.1 or sx % 1 > 0.9 or sy % 1 < 0.1 or sy % 1 > 0.9:
                continue
            if win[y][x] != shot[int(sy)][int(sx)]:
                wrong += 1
    for y in (top - 1, top + height):
        if any(win[y][x] != 0 for x in range(0, win_w, 5)):
            problems.append(f"row {y}, outside the {width} x {height} picture, is not black")
    if wrong:
        problems.append(f"{wrong} sampled pixels are not the picture's pixel under them")
for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

echo "PASS: the window shows the game's picture unscaled, at twice the size, with the panel, paused, and fitted to a fullscreen"
