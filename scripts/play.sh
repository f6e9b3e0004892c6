#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev nlohmann-json3-dev libstb-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPOMUTE_TESTS=OFF -DPOMUTE_BENCHMARKS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target pomute
exec build/pomute "$@"
