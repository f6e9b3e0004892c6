#!/usr/bin/env bash
# Builds pomute-server and the browser game, and starts the server on
# 127.0.0.1:8080 with its boards in scores.db (SQLite) in the project
# folder, publishing the game from build-web/site/ at the same address.
# Extra arguments go to the server (--port 9000, --database postgresql://…).
# As root, the server refuses to start; run this as your own user.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev nlohmann-json3-dev \
  libstb-dev libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPOMUTE_TESTS=OFF -DPOMUTE_BENCHMARKS=OFF -DPOMUTE_SERVER=ON >/dev/null
cmake --build build -j "$(nproc)" --target pomute-server
site=()
if bash scripts/web.sh --build-only; then
  site=(--site build-web/site)
else
  echo "pomute-server: the browser game could not be built; serving the boards alone" >&2
fi
exec build/pomute-server --host 127.0.0.1 --port 8080 --data build --database scores.db "${site[@]}" "$@"
