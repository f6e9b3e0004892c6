#!/usr/bin/env bash
# How loud a stage game sounds at the default volumes: each shipped stage
# demo is rendered headless into a WAV file and measured with ffmpeg's
# EBU R128 meter. Its integrated loudness stands at -18 LUFS give or take
# 2, and its true peak (between the samples too) at -1 dBTP or under.
#
# usage: loudness_test.sh PATH/TO/pomute
# Exits 77 (skipped) when ffmpeg is not installed.
set -uo pipefail

game=${1:?usage: loudness_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
if ! command -v ffmpeg >/dev/null; then
  echo "SKIP: ffmpeg is not installed, so the loudness cannot be measured (apt-get install ffmpeg)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# The demos of the stage modes: the normal stages and the extra stages.
for demo in 1 4; do
  wav=$work/demo-$demo.wav
  if ! "$game" --headless --demo "$demo" --audio-out "$wav" >"$work/out.txt" 2>&1; then
    echo "FAIL: demo $demo did not play:"; cat "$work/out.txt"; exit 1
  fi
  summary=$(ffmpeg -hide_banner -nostats -i "$wav" -af ebur128=peak=true -f null - 2>&1 | sed -n '/Summary:/,$p')
  loudness=$(awk '$1 == "I:" { print $2 }' <<<"$summary")
  peak=$(awk '$1 == "Peak:" { print $2 }' <<<"$summary")
  if [[ -z $loudness || -z $peak ]]; then
    echo "FAIL: demo $demo: ffmpeg gave no loudness summary:"; echo "$summary"; exit 1
  fi
  echo "demo $demo: $loudness LUFS, true peak $peak dBTP"
  awk -v l="$loudness" 'BEGIN { exit !(l >= -20 && l <= -16) }' ||
    { echo "FAIL: demo $demo is $loudness LUFS, not -18 +- 2"; status=1; }
  awk -v p="$peak" 'BEGIN { exit !(p <= -1) }' ||
    { echo "FAIL: demo $demo peaks at $peak dBTP, over -1"; status=1; }
done
exit $status
