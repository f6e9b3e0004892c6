#!/usr/bin/env bash
# Builds the game with its tests and runs every test, the real window under
# Xvfb included; then builds the browser version and runs its tests, the
# page in headless Chromium included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev nlohmann-json3-dev \
  libstb-dev libgtest-dev libbenchmark-dev xvfb xdotool x11-utils x11-apps xauth matchbox-window-manager python3 desktop-file-utils \
  appstream emscripten chromium python3-websocket ffmpeg \
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev postgresql libcurl4-openssl-dev
# CI keeps line tables only (-g1) for the game's code: the same machine
# code as -g (the tests' own code has -g1 already), compiled in about a
# fifth less time; backtraces still name functions, files and lines.
line_tables=()
[[ ${CI:-} == true ]] && line_tables=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" >/dev/null
cmake --build build-test -j "$(nproc)"
# A "cpu" slot for each core: every test holds one while it runs, but for
# the real window's, which mostly wait and so run beside them, a few more
# at once (tests/CMakeLists.txt).
cores=$(nproc)
bash scripts/ctest_cores.sh "$cores" >build-test/cores.json
ctest --test-dir build-test --output-on-failure -j "$((cores + 4))" --resource-spec-file "$PWD/build-test/cores.json"

# The browser build. Its page is checked against the native game's own
# screenshot, so it is told where that game is.
export NODE_PATH=/usr/share/nodejs  # see scripts/web.sh
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPOMUTE_NATIVE_GAME="$PWD/build-test/pomute" >/dev/null
cmake --build build-web -j "$(nproc)"
ctest --test-dir build-web --output-on-failure
