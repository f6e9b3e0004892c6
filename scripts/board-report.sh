#!/usr/bin/env bash
# Measures every played board with the autoplay bot and writes the report
# docs/boards.md and its chart docs/boards.png (frames to clear per board,
# for the normal, extra and hybrid stages). Each board is played alone once
# per seed; SEEDS (default 9) says how many seeds. Then the person-like bot
# plays every board alone and whole games at skills 1, 3, 5 and 8
# (SKILL_SEEDS seeds, default 8) for the report's second part, which opens
# with the curve the boards aim for and whether they meet it, and its chart
# docs/skill.png. JOBS (default: every core) says how many plays run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
bash scripts/install-deps.sh g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev \
  nlohmann-json3-dev libstb-dev libgtest-dev libbenchmark-dev python3 python3-matplotlib
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$jobs" --target pomute-autoplay
mkdir -p docs
# Status 3 only says that some board was not cleared in some play: the
# report tells which.
status=0
build-test/pomute-autoplay --mode stages,extra,hybrid --board all --seeds "${SEEDS:-9}" \
  --jobs "$jobs" --data data --report docs/boards.md --csv build-test/boards.csv >/dev/null || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
/usr/bin/python3 tools/board_chart.py build-test/boards.csv docs/boards.png
# The chart goes under the report's opening paragraph.
awk 'done != 1 && /^## / { print "![Frames to clear each board, median and range over the seeds](boards.png)\n"; done = 1 } { print }' \
  docs/boards.md > build-test/boards.md
mv build-test/boards.md docs/boards.md

skill_files=()
for skill in 1 3 5 8; do
  for what in boards games; do
    board=()
    [ "$what" = boards ] && board=(--board all)
    status=0
    build-test/pomute-autoplay --skill "$skill" --mode stages,uniform,extra,hybrid "${board[@]}" \
      --seeds "${SKILL_SEEDS:-8}" --jobs "$jobs" --data data --csv "build-test/skill$skill-$what.csv" \
      >/dev/null || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
  done
  skill_files+=("$skill=build-test/skill$skill-boards.csv:build-test/skill$skill-games.csv")
done
/usr/bin/python3 tools/skill_report.py docs/boards.md docs/skill.png "${skill_files[@]}"
echo "wrote docs/boards.md, docs/boards.png and docs/skill.png"
