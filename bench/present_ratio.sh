#!/usr/bin/env bash
# What the window costs against its floor, on one virtual X display: the
# game's window on the title (with its overlay) against the bare loop that
# only copies a 768 x 512 picture into a window's own pixels and presents
# it, paced the same way (pomute_present_floor). Each row runs the two in
# turn, game then floor, RUNS times, and reports the medians of the
# whole-process figures (user + system CPU, peak resident memory) and of the
# ratios pair by pair:
#   - CPU over FRAMES frames, start-up included, at scale 1 and at scale 2
#     (against a scale-2 floor);
#   - start-up: CPU of a run of one frame (up to the first presented
#     picture, and the exit after it);
#   - peak memory of the scale-1 run.
# The machine's other load moves every figure; the ratios hold better.
#
# usage: bench/present_ratio.sh BUILD_DIR [FRAMES] [RUNS]   (default 600 frames, 5 runs)
set -uo pipefail

build=$(realpath -- "${1:?usage: present_ratio.sh BUILD_DIR [FRAMES] [RUNS]}")
frames=${2:-600}
runs=${3:-5}
game=$build/pomute
floor=$build/bench/pomute_present_floor
[[ -x $game && -x $floor ]] || { echo "build $game and $floor first" >&2; exit 1; }
source "$(dirname -- "${BASH_SOURCE[0]}")/../tests/xvfb_support.sh"
screen_size=1920x1200x24 start_display

cd "$work" || exit 1
"$python" - "$game" "$floor" "$frames" "$runs" <<'EOF'
import os, statistics, subprocess, sys

game, floor, frames, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def run(command):
    """Whole-process CPU seconds and peak resident memory (MB) of one run."""
    with open(os.devnull, "wb") as quiet:
        child = subprocess.Popen(command, stdout=quiet, stderr=quiet, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"FAIL: {' '.join(command)} exited with status {status}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024

def row(name, game_args, floor_args):
    pairs = [(run([game] + game_args), run([floor] + floor_args)) for _ in range(runs)]
    med = lambda values: statistics.median(values)
    g_cpu, f_cpu = med([g[0] for g, _ in pairs]), med([f[0] for _, f in pairs])
    ratio = med([g[0] / f[0] for g, f in pairs])
    g_mem, f_mem = med([g[1] for g, _ in pairs]), med([f[1] for _, f in pairs])
    print(f"{name:<34} game {g_cpu * 1000:7.0f} ms  floor {f_cpu * 1000:6.0f} ms  ratio {ratio:4.2f}"
          f"   peak memory game {g_mem:5.1f} MB  floor {f_mem:5.1f} MB")

print(f"medians of {runs} runs each, CPU = user + system of the whole process")
row(f"CPU over {frames} frames, scale 1", ["--frames", frames, "--scale", "1"], ["--frames", frames])
row(f"CPU over {frames} frames, scale 2", ["--frames", frames, "--scale", "2"], ["--frames", frames, "--scale", "2"])
row("start-up (one frame)", ["--frames", "1", "--scale", "1"], ["--frames", "1"])
EOF
