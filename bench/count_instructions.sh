#!/usr/bin/env bash
# Runs the benchmarks under the instruction counter and prints the cost of one round (one step
# of the heap) and the ratios. Each variant runs with N and 2N rounds; the difference divided by
# N is the price of a round without the start-up. Counts repeat to within a fraction of a
# percent, also on a busy machine.
# Usage: bench/count_instructions.sh [binary folder]   (default build/release/bin: build it with
#        cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release, no sanitizers)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
counter=${COUNT_INSTRUCTIONS:-$root/../shared/tools/count-instructions}
[ -x "$counter" ] || counter=/work/shared/tools/count-instructions

# thread_counts PROGRAM ARGS... : prints the instruction count of every thread, in order.
thread_counts() {
  "$counter" "$@" 2>/dev/null | awk '/^thread / {printf "%s ", $3} END {print ""}'
}

# per_round N WHICH PROGRAM ARGS... : instructions per round of the drawing thread (WHICH
# drawing: the thread that grows most from N to 2N rounds) or of the last thread (WHICH last).
per_round() {
  local n=$1 which=$2; shift 2
  local one two
  read -r -a one <<<"$(thread_counts "$@" "$n")"
  read -r -a two <<<"$(thread_counts "$@" $((2 * n)))"
  local best=0 i
  if [ "$which" = last ]; then
    i=$(( ${#two[@]} - 1 ))
    best=$(( two[i] - one[i] ))
  else
    for i in "${!two[@]}"; do
      (( two[i] - one[i] > best )) && best=$(( two[i] - one[i] ))
    done
  fi
  echo $(( best / n ))
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "| what | instructions | ratio |"
echo "|---|---|---|"
for screen in text list contacts; do
  rounds=20; [ "$screen" = list ] && rounds=50; [ "$screen" = contacts ] && rounds=40
  plain=$(per_round $rounds drawing "$bin/interceptor_bench" $screen plain)
  recording=$(per_round $rounds drawing "$bin/interceptor_bench" $screen recording)
  applying=$(per_round $rounds last "$bin/interceptor_bench" $screen applying)
  echo "| $screen: drawn with the interceptor recording / not loaded | $recording / $plain |" \
       "$(ratio "$recording" "$plain") |"
  echo "| $screen: records fetched and applied to the model / drawn | $applying / $plain |" \
       "$(ratio "$applying" "$plain") |"
done
for pattern in ring pairs; do
  steps=100000
  loop=$(per_round $steps drawing "$bin/qvl_mem_bench" $pattern loop)
  heap=$(( $(per_round $steps drawing "$bin/qvl_mem_bench" $pattern heap) - loop ))
  malloc=$(( $(per_round $steps drawing "$bin/qvl_mem_bench" $pattern malloc) - loop ))
  echo "| heap, $pattern: qvl_new + qvl_delete / malloc + free, per step, loop taken off |" \
       "$heap / $malloc | $(ratio "$heap" "$malloc") |"
done
