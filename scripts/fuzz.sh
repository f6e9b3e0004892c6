#!/usr/bin/env bash
# Fuzzes every reader of a player's files for a short, fixed time each
# (default 20 s; the first argument changes it), starting from the seeds in
# fuzz/corpus (and the words in fuzz/HARNESS.dict, where there is one).
# Needs the harnesses of scripts/sanitize.sh in build-asan.
# A crash, leak, hang or broken promise fails the run and leaves the input
# that caused it in build-asan/fuzz/findings/.
# The readers are fuzzed side by side, one a core (POMUTE_FUZZ_JOBS
# changes how many at once): each still runs for its whole time, on a core
# of its own, and the run takes that time once per round instead of once
# per reader.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
source scripts/sanitizer_env.sh
findings=build-asan/fuzz/findings
mkdir -p "$findings"
jobs=${POMUTE_FUZZ_JOBS:-$(nproc)}
((jobs >= 1)) || jobs=1

harnesses=()
for harness in stage_file stage_text number_token best_score input_script bmp_header music_text settings score_tables submission; do
  # The score board's reader is there when its server is built.
  if [[ $harness == submission && ! -x build-asan/fuzz/submission_fuzz ]]; then
    echo "no score board server built: its reader is not fuzzed"
    continue
  fi
  harnesses+=("$harness")
done

# Fuzzes one reader; its whole output goes to build-asan/fuzz/HARNESS.log.
fuzz_one() {
  local harness=$1
  # New inputs go to a scratch folder, never into the seeds kept in git.
  local work=build-asan/fuzz/work/$harness
  mkdir -p "$work"
  # A reader with words of its own has them listed for the fuzzer.
  local dict=()
  [[ -f fuzz/$harness.dict ]] && dict=(-dict="fuzz/$harness.dict")
  "build-asan/fuzz/${harness}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/$harness-" "${dict[@]}" \
    "$work" "fuzz/corpus/$harness" >"build-asan/fuzz/$harness.log" 2>&1
}

# The readers in rounds of $jobs; each round's results are told in order.
failed=()
for ((first = 0; first < ${#harnesses[@]}; first += jobs)); do
  round=("${harnesses[@]:first:jobs}")
  pids=()
  for harness in "${round[@]}"; do
    echo "fuzzing $harness for $seconds s"
    fuzz_one "$harness" &
    pids+=($!)
  done
  for i in "${!round[@]}"; do
    harness=${round[$i]}
    if ! wait "${pids[$i]}"; then
      tail -n 60 "build-asan/fuzz/$harness.log"
      echo "FUZZING FOUND A FAULT in $harness: see $findings/"
      failed+=("$harness")
      continue
    fi
    echo -n "$harness: "
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "build-asan/fuzz/$harness.log" | tr '\n' ' '
    echo
  done
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "fuzzing found nothing"
