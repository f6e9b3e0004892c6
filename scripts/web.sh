#!/usr/bin/env bash
# Builds the browser version (installing emscripten from Debian when it is
# missing) into build-web/site and serves it on 127.0.0.1 for a browser on
# this machine: scripts/web.sh [PORT] (default 8000). With --build-only it
# builds and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh emscripten cmake make nlohmann-json3-dev libstb-dev python3
# emcc's JavaScript optimiser loads its modules from Debian's node folder,
# which a node installed from elsewhere does not search.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)" --target pomute_web
[[ ${1:-} == --build-only ]] && exit 0
port=${1:-8000}
echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
