#!/usr/bin/env bash
# Builds the game, every test and the fuzz harnesses with AddressSanitizer
# and UndefinedBehaviorSanitizer (clang, -O1 with line tables: each report's
# frames name their functions, files and lines, inlined ones too) in
# build-asan, and runs every test there. Any finding fails its test.
# --build-only builds the tree and stops (.ci/run builds it so beside the
# native tests, then runs this again for the tests).
#
# usage: scripts/sanitize.sh [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
case ${1:-} in
  "") ;;
  --build-only) build_only=1 ;;
  *) echo "usage: scripts/sanitize.sh [--build-only]" >&2; exit 2 ;;
esac
# What the native tests need (scripts/test.sh) but the browser, with clang:
# this may run beside that script on a fresh machine, and the score board's
# server and its tests are built here only when their libraries are found.
bash scripts/install-deps.sh clang libclang-rt-14-dev cmake make pkg-config libsdl2-dev libx11-dev \
  libxext-dev nlohmann-json3-dev libstb-dev libgtest-dev xvfb xdotool x11-utils x11-apps xauth matchbox-window-manager python3 \
  desktop-file-utils appstream python3-websocket ffmpeg \
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev postgresql libcurl4-openssl-dev
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DPOMUTE_SANITIZE=ON -DPOMUTE_FUZZERS=ON -DPOMUTE_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
clang -shared -fPIC -O1 -o build-asan/keep_libraries_loaded.so scripts/keep_libraries_loaded.c
((build_only)) && exit 0
source scripts/sanitizer_env.sh
# The bot's whole games run five to ten times slower here than natively
# (the normal and hybrid games over ten minutes on two cores, the
# side-scroller and baseball games three to five minutes each); the native
# run plays them all, and the extra game (nine boards) still plays the whole
# stage engine under the sanitizers. The window's sound test times the
# audio stream against the frames' real pace, which the slower sanitized
# game does not keep; the native run checks it, and the sound's code runs
# here in every other sound test.
# One test a core, the window's too: their sanitized games are busy
# enough that, run beside the others, they miss keys and lines.
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" \
  -E '^(AutoplayWholeGame\.(stages|hybrid|scroller|baseball)|SoundUnderXvfb)$'
