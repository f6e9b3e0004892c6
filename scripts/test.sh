#!/usr/bin/env bash
# Builds the game with its tests and runs every test, the real window under
# Xvfb included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake make pkg-config libsdl2-dev nlohmann-json3-dev libstb-dev \
  libgtest-dev libbenchmark-dev xvfb xdotool x11-utils xauth python3 desktop-file-utils
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
