#!/usr/bin/python3
"""Draws the chart of docs/boards.md: frames to clear each board, for the
normal, extra and hybrid stages, from the rows pomute-autoplay writes with
--csv (one line per play: mode,board,seed,cleared,frames,lost,score,bonus).
The line is the median over the seeds, the band runs from the fewest to the
most frames; a board not cleared in some play is marked with a cross.

    /usr/bin/python3 tools/board_chart.py ROWS.csv OUT.png

Needs Debian's python3-matplotlib.
"""

import csv
import statistics
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SETS = [("stages", "normal stages"), ("extra", "extra stages"), ("hybrid", "hybrid stages")]
FRAME_SECONDS = 0.017


def main(rows_path, out_path):
    plays = defaultdict(list)
    with open(rows_path, newline="") as f:
        for row in csv.DictReader(f):
            plays[(row["mode"], int(row["board"]))].append(
                (int(row["frames"]), row["cleared"] == "1"))
    fig, axes = plt.subplots(1, len(SETS), figsize=(10, 3.2), dpi=90, sharey=True,
                             gridspec_kw={"width_ratios": [21, 9, 11]})
    for ax, (mode, title) in zip(axes, SETS):
        boards = sorted(b for (m, b) in plays if m == mode)
        if not boards:
            ax.set_visible(False)
            continue
        frames = [[f for f, _ in plays[(mode, b)]] for b in boards]
        median = [statistics.median(f) for f in frames]
        ax.fill_between(boards, [min(f) for f in frames], [max(f) for f in frames],
                        color="#9db8e8", alpha=0.6, linewidth=0)
        ax.plot(boards, median, color="#1f4e9c", marker="o", markersize=3, linewidth=1.5)
        failed = [b for b in boards if not all(c for _, c in plays[(mode, b)])]
        if failed:
            ax.plot(failed, [median[boards.index(b)] for b in failed], "x", color="#c0392b",
                    markersize=8, markeredgewidth=2)
        ax.set_title(title, fontsize=10)
        ax.set_xticks(boards)
        ax.tick_params(labelsize=7)
        ax.set_xlabel("board", fontsize=8)
        ax.grid(axis="y", color="#dddddd", linewidth=0.6)
    axes[0].set_ylabel("frames to clear", fontsize=8)
    # The same scale in seconds of play on the right, at 17 ms a frame.
    right = axes[-1].secondary_yaxis(
        "right", functions=(lambda f: f * FRAME_SECONDS, lambda s: s / FRAME_SECONDS))
    right.set_ylabel("seconds", fontsize=8)
    right.tick_params(labelsize=7)
    fig.tight_layout()
    fig.savefig(out_path, metadata={"Software": None})


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
