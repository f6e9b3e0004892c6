#!/usr/bin/python3
"""The person-like bot's part of docs/boards.md: for each skill measured,
the share of plays in which each board was cleared alone with the lives a
game gives, the balls lost per minute of play, and the stage a whole game
reaches (median over the seeds); with the chart docs/skill.png of the
share cleared per board.

    /usr/bin/python3 tools/skill_report.py OUT.md OUT.png SKILL=BOARDS.csv:GAMES.csv...

The CSV files are those pomute-autoplay --skill S writes with --csv: the
boards played alone (--board all) and the whole games. The report opens
with the curve the boards aim for (AIMS) and whether the plays measured
meet it. Needs Debian's python3-matplotlib.
"""

import csv
import statistics
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SETS = [("stages", "normal stages", 21), ("uniform", "uniform stages", 21), ("extra", "extra stages", 9),
        ("hybrid", "hybrid stages", 11)]
FRAME_SECONDS = 0.017

# The curve the first boards aim for, from a first-time player up, and the
# last boards that stay hard: (mode, boards, skill, seeds, at least, at most),
# each board of the range on its own, played with the first `seeds` seeds.
AIMS = [
    ("stages", range(1, 2), 1, 8, 2, 8),
    ("stages", range(1, 2), 3, 8, 6, 8),
    ("stages", range(1, 6), 5, 5, 4, 5),
    ("stages", range(17, 22), 5, 5, 0, 2),
    ("uniform", range(1, 2), 1, 8, 2, 8),
    ("uniform", range(1, 2), 3, 8, 6, 8),
    ("uniform", range(1, 6), 5, 5, 4, 5),
    ("uniform", range(17, 22), 5, 5, 0, 2),
    ("hybrid", range(1, 2), 1, 8, 2, 8),
    ("hybrid", range(1, 2), 3, 8, 6, 8),
    ("hybrid", range(1, 6), 5, 5, 4, 5),
    ("hybrid", range(7, 12), 5, 5, 0, 2),
]
COLOURS = ["#c0392b", "#e6a23c", "#1f4e9c", "#2e8b57"]


def read(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def board_figures(rows):
    """(mode, board) -> (cleared plays, plays, balls lost, frames)."""
    out = defaultdict(lambda: [0, 0, 0, 0])
    for r in rows:
        f = out[(r["mode"], int(r["board"]))]
        f[0] += r["cleared"] == "1"
        f[1] += 1
        f[2] += int(r["lost"])
        f[3] += int(r["frames"])
    return out


def stages_reached(rows):
    """mode -> the stage each whole game reached (one per seed)."""
    reached = defaultdict(dict)
    for r in rows:
        key = int(r["seed"])
        board = int(r["board"]) + (1 if r["cleared"] == "1" else 0)
        reached[r["mode"]][key] = max(reached[r["mode"]].get(key, 0), board)
    return {m: sorted(v.values()) for m, v in reached.items()}


def cleared_with_first_seeds(rows, mode, board, seeds):
    """How many of the board's plays with its first `seeds` seeds cleared it,
    and how many such plays there were."""
    plays = sorted((int(r["seed"]), r["cleared"] == "1") for r in rows
                   if r["mode"] == mode and int(r["board"]) == board)[:seeds]
    return sum(won for _, won in plays), len(plays)


def aim_lines(rows_by_skill):
    titles = {m: t for m, t, _ in SETS}
    lines = ["| aim | measured | met |", "|:---|:---|:---:|"]
    for mode, boards, skill, seeds, least, most in AIMS:
        which = f"board {boards[0]}" if len(boards) == 1 else f"each of boards {boards[0]}–{boards[-1]}"
        bound = f"at least {least}" if most == seeds else f"at most {most}"
        aim = f"{titles[mode]}: {which} cleared at skill {skill} in {bound} of {seeds} seeds"
        rows = rows_by_skill.get(str(skill))
        if rows is None:
            lines.append(f"| {aim} | skill {skill} not measured | – |")
            continue
        counts = [cleared_with_first_seeds(rows, mode, b, seeds) for b in boards]
        if any(n < seeds for _, n in counts):
            lines.append(f"| {aim} | fewer than {seeds} seeds measured | – |")
            continue
        met = all(least <= c <= most for c, _ in counts)
        lines.append(f"| {aim} | {', '.join(str(c) for c, _ in counts)} of {seeds} | {'yes' if met else '**no**'} |")
    return lines


def per_minute(lost, frames):
    return lost / (frames * FRAME_SECONDS / 60) if frames else 0.0


def main(out_md, out_png, skill_files):
    skills = []
    rows_by_skill = {}
    for entry in skill_files:
        skill, files = entry.split("=", 1)
        boards_csv, games_csv = files.split(":", 1)
        rows = read(boards_csv)
        rows_by_skill[skill] = rows
        skills.append((skill, board_figures(rows), stages_reached(read(games_csv))))

    lines = ["## Played as a person would", ""]
    lines.append(
        "Made by `pomute-autoplay --skill S` for the skills below. This bot sees only what the picture "
        "shows, reacts a human reaction time late (about 250 ms at skill 1, 120 ms at skill 10) and "
        "misjudges where the ball comes down and when to swing, the less the more skilled it is; in "
        "the uniform-tile mode it cannot tell the blocks apart. *Cleared* is the share of plays in "
        "which the board was cleared alone with the lives a game gives (two spare balls); *lost/min* "
        "is the balls lost or batters crushed per minute of play on the board. *Whole games* gives "
        "the stage a whole game from the title reaches, median over the seeds, with the range.")
    lines.append("")
    lines.append("![Share of plays that cleared each board, by skill](skill.png)")
    lines.append("")
    lines.append("### The curve aimed for")
    lines.append("")
    lines.append(
        "The boards climb from a first-time player: the first board cleared even at skill 1, the "
        "first five by a skill-5 player, the last ones still hard. Each board is counted on its own, "
        "with the plays of the first seeds.")
    lines.append("")
    lines += aim_lines(rows_by_skill)
    lines.append("")
    for mode, title, count in SETS:
        lines.append(f"### {title}")
        lines.append("")
        head = "| board |" + "".join(f" skill {s} cleared | lost/min |" for s, _, _ in skills)
        lines.append(head)
        lines.append("|---:|" + "---:|---:|" * len(skills))
        for b in range(1, count + 1):
            cells = []
            for _, figures, _ in skills:
                c, n, lost, frames = figures.get((mode, b), (0, 0, 0, 0))
                cells.append(f" {c} of {n} | {per_minute(lost, frames):.1f} |" if n else " – | – |")
            lines.append(f"| {b} |" + "".join(cells))
        lines.append("")
        games = []
        for s, _, reached in skills:
            r = reached.get(mode)
            if r:
                games.append(f"skill {s}: stage {statistics.median(r):g} ({min(r)}–{max(r)}, {len(r)} games)")
        if games:
            lines.append("Whole games reach " + "; ".join(games) + ".")
            lines.append("")
    with open(out_md, "a", encoding="utf-8") as f:
        f.write("\n" + "\n".join(lines))

    fig, axes = plt.subplots(1, len(SETS), figsize=(10, 3.2), dpi=90, sharey=True,
                             gridspec_kw={"width_ratios": [c for _, _, c in SETS]})
    for ax, (mode, title, count) in zip(axes, SETS):
        boards = list(range(1, count + 1))
        for (skill, figures, _), colour in zip(skills, COLOURS):
            share = []
            for b in boards:
                c, n, _, _ = figures.get((mode, b), (0, 0, 0, 0))
                share.append(100 * c / n if n else float("nan"))
            ax.plot(boards, share, marker="o", markersize=3, linewidth=1.5, color=colour, label=f"skill {skill}")
        ax.set_title(title, fontsize=10)
        ax.set_xticks(boards)
        ax.tick_params(labelsize=7)
        ax.set_xlabel("board", fontsize=8)
        ax.set_ylim(-5, 105)
        ax.grid(axis="y", color="#dddddd", linewidth=0.6)
    axes[0].set_ylabel("% of plays cleared", fontsize=8)
    axes[-1].legend(fontsize=7, loc="upper right")
    fig.tight_layout()
    fig.savefig(out_png, metadata={"Software": None})


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
