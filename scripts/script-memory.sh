#!/usr/bin/env bash
# The memory an input script takes at its worst: a script just under the
# 256 MiB limit made of one-frame lines, each unlike the last (four bytes
# a line, the most lines a script can hold), played headless from its file
# and through a pipe, and one just over the limit through a pipe (its size
# known only at its end, so it is read whole before it is refused). Prints
# the peak resident memory of each, as /usr/bin/time -v measures it.
#
# usage: scripts/script-memory.sh [BUILD]   (default build-test)
set -euo pipefail
build=${1:-build-test}
game=$(realpath -- "$build/pomute")
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

python3 - "$work" <<'PY'
import sys
folder = sys.argv[1]
chunk = b"1 Z\n1 X\n" * 8192
lines = (256 << 20) // len(chunk) - 1
with open(f"{folder}/under.txt", "wb") as f:
    for _ in range(lines):
        f.write(chunk)
with open(f"{folder}/over.txt", "wb") as f:
    for _ in range(lines + 2):
        f.write(chunk)
PY

# measure NAME COMMAND...: the command's peak memory and wall time.
measure() {
  local name=$1
  shift
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || true
  local rss wall said
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  said=$(grep '^pomute:' "$work/time.txt" | head -n 1 || true)
  printf '%-28s %8s MB  %s  %s\n' "$name" "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "$wall" "$said"
}

run=(--headless --seed 3 --data "$(dirname "$game")" --no-save --frames 20000)
measure "under the limit, a file" "$game" "${run[@]}" --input "$work/under.txt"
measure "under the limit, a pipe" bash -c '"$0" "${@:1}" --input <(cat "'"$work"'/under.txt")' "$game" "${run[@]}"
measure "over the limit, a pipe" bash -c '"$0" "${@:1}" --input <(cat "'"$work"'/over.txt")' "$game" "${run[@]}"
