# Shared by the tests that play the real window on a virtual X display.
# Source it after setting `game`; it checks the tools (exit 77 to skip when
# they are missing), makes the scratch folder $work and cleans up on exit.
# Start the display with start_display, the game in the background with
# its pid in game_pid, and find its window with find_window.

readonly caption='ポムテのブロック崩し'

for tool in Xvfb xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages xvfb, xdotool, x11-utils)"
    exit 77
  fi
done
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3) || { echo "FAIL: python3 is needed to read the dump" >&2; exit 1; }

work=$(mktemp -d)
# The player's own settings play no part; a test writes its own here.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=''
game_pid=''

stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  # Give it a moment, then insist.
  for _ in {1..50}; do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
cleanup() {
  stop "$game_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*" >&2
  local logs=(game.out game.err)
  # Xvfb logs every display number it found taken; that only matters when
  # it did not come up.
  [[ -n $xvfb_pid ]] && ! kill -0 "$xvfb_pid" 2>/dev/null && logs+=(xvfb.log)
  local log
  for log in "${logs[@]}"; do
    [[ -s $work/$log ]] && sed "s/^/  $log: /" "$work/$log" >&2
  done
  exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds
# (status 0) or the time is up (status 1).
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

running() { kill -0 "$1" 2>/dev/null; }

# A private X display. Xvfb picks a free display number itself and writes
# it to fd 3 once it accepts connections.
# The screen's size is ${screen_size:-1280x1024x24}.
start_display() {
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display_ready() { [[ -s $work/display ]] || ! running "$xvfb_pid"; }
  wait_until 30 display_ready || fail "Xvfb did not start within 30 s"
  running "$xvfb_pid" || fail "Xvfb exited at start"
  local display
  display=$(tr -dc '0-9' <"$work/display")
  [[ -n $display ]] || fail "Xvfb reported no display number"
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
}

# Sets `window` to the game's visible window. The window is shown with the
# first frame, so once it is visible the game is running its frames and
# polling the keyboard. Searching is polled here rather than left to
# `xdotool search --sync`, so that a game that fails at start fails the
# test at once instead of after a long wait.
window=''
find_window() {
  window_found() {
    window=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -n 1)
    [[ -n $window ]] || ! running "$game_pid"
  }
  wait_until 30 window_found || fail "no visible window named '$caption' within 30 s"
  if [[ -z $window ]]; then
    wait "$game_pid"
    local status=$?
    game_pid=''
    fail "no visible window named '$caption' was found while the game ran (exit status $status)"
  fi
}

# finish SECONDS: waits for the game to end by itself; fails unless it
# exits with status 0 within SECONDS (its own `timeout` gives 124).
finish() {
  wait "$game_pid"
  local status=$?
  game_pid=''
  ((status != 124)) || fail "the game did not finish its frames in time"
  ((status == 0)) || fail "the game exited with status $status"
}

# tap KEY: presses and lets go of a key through the X server, held long
# enough for a frame to see it, then waits for the game to answer. A test
# that taps another way defines its own tap after sourcing this file.
tap() {
  timeout 10 xdotool keydown "$1" || fail "xdotool keydown $1 failed"
  sleep 0.12
  timeout 10 xdotool keyup "$1" || fail "xdotool keyup $1 failed"
  sleep 0.25
}

# hold KEY SECONDS: holds a key through the X server, long enough to span
# frames (the game polls the keyboard once a frame); fails when the game
# ($game_pid, if set) ended meanwhile.
hold() {
  timeout 10 xdotool keydown "$1" || fail "xdotool keydown $1 failed"
  sleep "$2"
  timeout 10 xdotool keyup "$1" || fail "xdotool keyup $1 failed"
  [[ -z $game_pid ]] || running "$game_pid" || fail "the game ended early, after holding $1"
}
