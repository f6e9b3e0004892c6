#!/usr/bin/env bash
# Measures every played board with the autoplay bot and writes the report
# docs/boards.md and its chart docs/boards.png (frames to clear per board,
# for the normal, extra and hybrid stages). Each board is played alone once
# per seed; SEEDS (default 9) says how many seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev \
  nlohmann-json3-dev libstb-dev libgtest-dev libbenchmark-dev python3 python3-matplotlib
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$(nproc)" --target pomute-autoplay
mkdir -p docs
# Status 3 only says that some board was not cleared in some play: the
# report tells which.
status=0
build-test/pomute-autoplay --mode stages,extra,hybrid --board all --seeds "${SEEDS:-9}" \
  --jobs "$(nproc)" --data data --report docs/boards.md --csv build-test/boards.csv >/dev/null || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
/usr/bin/python3 tools/board_chart.py build-test/boards.csv docs/boards.png
# The chart goes under the report's opening paragraph.
awk 'done != 1 && /^## / { print "![Frames to clear each board, median and range over the seeds](boards.png)\n"; done = 1 } { print }' \
  docs/boards.md > build-test/boards.md
mv build-test/boards.md docs/boards.md
echo "wrote docs/boards.md and docs/boards.png"
