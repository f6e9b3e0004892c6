#!/usr/bin/env bash
# What a headless frame costs, counted in copies of one 768 x 512 picture
# timed in the same run, in every mode, with and without --audio-out; and
# what the bot costs: frames per second of a whole normal game and the peak
# memory of a side-scroller game.
#
# The input is bot games: pomute-autoplay --record plays one game of each
# mode (seed 1) into GAMES (a scratch folder unless --games names one that
# is kept, and reused when it already holds them). Each game is replayed
# headless, pinned to one processor, once whole and once for a single
# frame; the difference of their CPU times over the frames between is the
# cost of a frame (start-up left out). The title is a run of idle title
# frames. Every figure is the median of RUNS rounds, the modes taking turns
# within each round so that a drifting machine touches them alike.
#
# usage: bench/frame_cost.sh BUILD_DIR [--runs N] [--cpu C] [--games DIR]
#                            [--frames N] [--modes "title stages ..."] [--data DIR]
#   --frames N   replay at most N frames of each game (default: whole games)
#   --data DIR   the data folder the bot and the game play from (default:
#                the build's own), to set two builds side by side on one
set -uo pipefail

usage() { sed -n 's/^# usage: //p; s/^#   //p' "$0" >&2; exit 2; }
build=${1:-}
[[ -n $build && $build != --* ]] || usage
shift
build=$(realpath -- "$build")
runs=5 cpu="" games="" frames="" data="" modes="title stages uniform extra hybrid count baseball scroller"
while (($#)); do
  case $1 in
    --runs) runs=${2:?}; shift 2 ;;
    --cpu) cpu=${2:?}; shift 2 ;;
    --games) games=${2:?}; shift 2 ;;
    --frames) frames=${2:?}; shift 2 ;;
    --modes) modes=${2:?}; shift 2 ;;
    --data) data=$(realpath -- "${2:?}"); shift 2 ;;
    *) usage ;;
  esac
done
game=$build/pomute
bot=$build/pomute-autoplay
bench=$build/bench/pomute_bench
for f in "$game" "$bot" "$bench"; do
  [[ -x $f ]] || { echo "frame_cost.sh: build $f first" >&2; exit 1; }
done
# The last processor the process may use, unless told.
[[ -n $cpu ]] || cpu=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
pin() { taskset -c "$cpu" "$@"; }
data_args=()
[[ -n $data ]] && data_args=(--data "$data")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[[ -n $games ]] || games=$scratch/games
mkdir -p "$games"

# CPU seconds (user + system) of one command, its output thrown away.
cpu_of() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.4f", a[1] + a[2] }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The bot's games, timed: frames per second of CPU, peak memory.
declare -A recording bot_fps bot_mb
for m in $modes; do
  [[ $m == title ]] && continue
  dir=$games/$m
  file=$(ls "$dir"/*.txt 2>/dev/null | head -1)
  if [[ -z $file ]]; then
    mkdir -p "$dir"
    out=$scratch/bot-$m.txt
    if [[ -x /usr/bin/time ]]; then
      pin /usr/bin/time -f 'bot-cost %U %S %M' "$bot" --mode "$m" --seed 1 --record "$dir" "${data_args[@]}" >"$out" 2>&1
    else
      pin "$bot" --mode "$m" --seed 1 --record "$dir" "${data_args[@]}" >"$out" 2>&1
    fi
    file=$(ls "$dir"/*.txt 2>/dev/null | head -1)
    [[ -n $file ]] || { echo "frame_cost.sh: the bot recorded no $m game:" >&2; cat "$out" >&2; exit 1; }
    played=$(sed -n 's/.*; \([0-9]*\) frames, .*/\1/p' "$out" | tail -1)
    read -r u s kb < <(sed -n 's/^bot-cost //p' "$out")
    if [[ -n ${u:-} && -n $played ]]; then
      bot_fps[$m]=$(awk -v f="$played" -v u="$u" -v s="$s" 'BEGIN { printf "%.0f", f / (u + s) }')
      bot_mb[$m]=$(awk -v k="$kb" 'BEGIN { printf "%.0f", k / 1024 }')
    fi
  fi
  recording[$m]=$file
done

# One replay: the arguments for mode m, whole or for one frame. The
# replays keep no best score, so that the build's own folder keeps showing
# the title of a game never played.
replay_args() {
  local m=$1 limit=$2
  if [[ $m == title ]]; then
    echo "--headless --no-save --seed 1 --frames $limit ${data_args[*]}"
  else
    echo "--headless --no-save --seed 1 --input ${recording[$m]} --frames $limit ${data_args[*]}"
  fi
}
frames_of() {
  local m=$1 n
  if [[ $m == title ]]; then n=${frames:-3000}; else
    n=$(sed -n 's/^# seed [0-9]*, \([0-9]*\) frames from the title.*/\1/p' "${recording[$m]}")
    [[ -n $frames && $frames -lt $n ]] && n=$frames
  fi
  echo "$n"
}

declare -A plain audio
copies_us=()
wav=$scratch/sound.wav
for ((r = 1; r <= runs; r++)); do
  ns=$(pin "$bench" --benchmark_filter='^BM_CopyWholePicture$' --benchmark_min_time=0.3 \
         --benchmark_format=csv 2>/dev/null | awk -F, '/^"?BM_CopyWholePicture/ { print $4 }')
  copies_us+=("$(awk -v n="$ns" 'BEGIN { printf "%.3f", n / 1000 }')")
  for m in $modes; do
    n=$(frames_of "$m")
    # shellcheck disable=SC2046
    whole=$(cpu_of pin "$game" $(replay_args "$m" "$n"))
    # shellcheck disable=SC2046
    start=$(cpu_of pin "$game" $(replay_args "$m" 1))
    # shellcheck disable=SC2046
    whole_a=$(cpu_of pin "$game" $(replay_args "$m" "$n") --audio-out "$wav")
    # shellcheck disable=SC2046
    start_a=$(cpu_of pin "$game" $(replay_args "$m" 1) --audio-out "$wav")
    plain[$m]+="$(awk -v w="$whole" -v s="$start" -v n="$n" 'BEGIN { printf "%.3f", (w - s) * 1e6 / (n - 1) }') "
    audio[$m]+="$(awk -v w="$whole_a" -v s="$start_a" -v n="$n" 'BEGIN { printf "%.3f", (w - s) * 1e6 / (n - 1) }') "
  done
  echo "round $r of $runs done" >&2
done

copy=$(printf '%s\n' "${copies_us[@]}" | median)
echo "one copy of a 768 x 512 picture: $copy us (median of $runs), processor $cpu"
printf '%-10s %8s %12s %8s %14s %8s %8s\n' mode frames "us/frame" copies "+audio us" copies "+copies"
for m in $modes; do
  p=$(tr ' ' '\n' <<<"${plain[$m]}" | grep . | median)
  a=$(tr ' ' '\n' <<<"${audio[$m]}" | grep . | median)
  awk -v m="$m" -v n="$(frames_of "$m")" -v p="$p" -v a="$a" -v c="$copy" \
    'BEGIN { printf "%-10s %8d %12.1f %8.2f %14.1f %8.2f %8.2f\n", m, n, p, p / c, a, a / c, (a - p) / c }'
done
[[ ${bot_fps[stages]:-} ]] && echo "bot, whole normal game: ${bot_fps[stages]} frames per second of CPU"
[[ ${bot_mb[scroller]:-} ]] && echo "bot, side-scroller game: ${bot_mb[scroller]} MB peak memory"
for m in "${!bot_fps[@]}"; do echo "  bot $m: ${bot_fps[$m]} frames/s, ${bot_mb[$m]} MB" >&2; done
exit 0
