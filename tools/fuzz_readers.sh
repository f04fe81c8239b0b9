#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer for a bounded time.
#   tools/fuzz_readers.sh [seconds] [target ...]     (default 60 seconds, every target)
# The targets are CMake targets under PHONE_FUZZ: each folder's CMakeLists.txt names its own
# with phone_fuzz_target (cmake/fuzz_targets.cmake), linking the same libraries as the tests.
# This script configures that build (clang, 32-bit, every library with the fuzzer's coverage and
# the address and undefined-behaviour sanitizers), builds `fuzz_targets`, lays out each
# target's seeds (the files of tools/fuzz/seeds/<target>/, and those tools/fuzz/seeds.sh makes
# from the installed files, the pages and the targets' writers) and runs the targets, each
# under PHONE_EMULATOR when the build has one, PHONE_FUZZ_PARALLEL at a time, each for the given
# time, leaving its log (with the executions made) in its work folder build/fuzz/fuzz/<target>. Exits non-zero when a target
# does not build, or finds a crash, a sanitizer report or a hang; the input that caused it is
# left in that target's findings folder. A run still going two minutes after its time is
# reported as hung, one whose seeds took all its time as never fuzzed. The time is libFuzzer's
# (-max_total_time), the seeds' loading included; the log's INITED line says how long that took.
#   PHONE_FUZZ_PARALLEL=n    runs n targets at a time (2)
#   PHONE_FUZZ_BUILD_ONLY=1  builds the targets and runs none (CI)
#   PHONE_FUZZ_JOBS=n        compiles n files at a time (the cores)
#   PHONE_FUZZ_BUILD=folder  the build folder (build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
[[ ${1:-} =~ ^[0-9]+$ ]] && { seconds=$1; shift; }
if [ "$seconds" -eq 0 ]; then
  echo "give the time each target runs, in seconds (1 or more)" >&2
  exit 2
fi
build=${PHONE_FUZZ_BUILD:-$root/build/fuzz}
jobs=${PHONE_FUZZ_JOBS:-$(nproc)}

runtime_of() { clang -m32 -print-file-name="libclang_rt.$1-i386.a" 2>/dev/null || true; }
if ! command -v clang++ >/dev/null || [ ! -f "$(runtime_of fuzzer)" ]; then
  bash "$root/tools/setup.sh" --fuzz
fi
bash "$root/tools/setup.sh"
for runtime in fuzzer asan ubsan_standalone; do
  if [ ! -f "$(runtime_of $runtime)" ]; then
    echo "clang has no 32-bit $runtime runtime (libclang_rt.$runtime-i386.a)" >&2
    exit 2
  fi
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DPHONE_BENCHMARKS=OFF \
  -DPHONE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
if ! cmake --build "$build" -j "$jobs" --target fuzz_targets -- -k 0 > "$build/fuzz_build.log" 2>&1; then
  grep -a -B2 -A12 'FAILED:' "$build/fuzz_build.log" | head -n 80 >&2
  echo "the fuzz targets do not all build; see $build/fuzz_build.log" >&2
  exit 1
fi
# PHONE_FUZZ_BUILD_ONLY=1 stops once the targets are built.
[ "${PHONE_FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

# fuzz_targets.txt: a target a line, with its longest input and its environment.
declare -A max_len_of environment_of
targets=()
while read -r name max_len environment; do
  targets+=("$name")
  max_len_of[$name]=$max_len
  environment_of[$name]=$environment
done < "$build/fuzz_targets.txt"
chosen=("$@")
[ ${#chosen[@]} -eq 0 ] && chosen=("${targets[@]}")
for target in "${chosen[@]}"; do
  if [ -z "${max_len_of[$target]:-}" ]; then
    echo "unknown target '$target'; the targets are: ${targets[*]}" >&2
    exit 2
  fi
done

bin=$build/bin
work_root=$build/fuzz
# Under the emulator every run of a target carries the preload that keeps the emulator's
# mappings below 3 GB, where the sanitizer of a 32-bit program knows memory
# (tools/emulator_support).
emulator=$(sed -n 's/^PHONE_EMULATOR:[A-Z]*=//p' "$build/CMakeCache.txt")
emulated=()
if [ -n "$emulator" ]; then
  emulated=("$emulator" -R 0xc0000000 -E LD_PRELOAD="$bin/libsanitizer_address_space.so")
fi
# Guarded sections of the host install their own fault handler; the sanitizer leaves it. A small
# quarantine keeps the allocator within the address range the sanitizer knows under qemu. Each
# deliverable keeps its own copy of the globals it shares by name (cmake/deliverables.cmake).
# Leaks are not looked for: libFuzzer's own leak pass (off with -detect_leaks=0) would only run
# again each input after which more blocks are allocated than freed, doubling a page's time.
export ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=8:detect_odr_violation=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The wall time a target may take beyond its fuzzing time (loading the seeds, the statistics).
hang_margin=120
hang_status=124
# shellcheck source=fuzz/seeds.sh
source "$root/tools/fuzz/seeds.sh"

# The fuzzer's own scheduling stops now and then on a floating-point trap under the emulator
# (in its choice of the next input, with no input to blame): true when the run logged from
# line `from` on ended so.
stopped_on_scheduler_trap() { tail -n +"$2" "$1" | grep -aq 'FPE.*piecewise_constant_distribution'; }

# The fuzzer's output, its INITED line (the seeds loaded) with the seconds since it started.
stamped() {
  local began=$SECONDS line
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line == *INITED* ]] && line+=" (seeds loaded in $((SECONDS - began)) s)"
    printf '%s\n' "$line"
  done
}

run_target() {
  local target=$1 work=$work_root/$1 executable=$bin/$1_fuzz
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/findings"
  local environment
  read -ra environment <<< "${environment_of[$target]}"
  [ ${#environment[@]} -gt 0 ] && export "${environment[@]}"
  runner=(timeout -k 10 $((seconds + hang_margin)) "${emulated[@]}")
  local fixed_seeds=$root/tools/fuzz/seeds/$target
  [ -d "$fixed_seeds" ] && cp "$fixed_seeds"/* "$work/corpus/"
  if declare -F "seed_$target" >/dev/null; then
    "seed_$target"
  elif [ ! -d "$fixed_seeds" ]; then
    PHONE_FUZZ_SEEDS=$work/corpus "${runner[@]}" "$executable"
  fi
  if declare -F "installed_seeds_$target" >/dev/null; then "installed_seeds_$target"; fi
  # The longest input: at least the target's own, and room for its largest seed.
  local largest max_len=${max_len_of[$target]}
  largest=$(find "$work/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
  max_len=$(( ${largest:-0} > max_len ? largest : max_len ))
  # libFuzzer's limit per input works by a timer signal, which under the emulator can lose the
  # host's thread-local state: there the limit from outside alone finds a hang.
  local unit_timeout=20
  [ ${#emulated[@]} -gt 0 ] && unit_timeout=0
  cd "$work/findings"
  : > "$work/log.txt"
  # A run stopped by the scheduler's trap goes on from the corpus for the time left. The fuzzer
  # cannot list folders under qemu, so the seeds are named one by one, in a file.
  local started=$SECONDS left=$seconds status from seeds
  for _ in $(seq 20); do
    seeds=$(printf '%s,' "$work"/corpus/*)
    printf '%s' "${seeds%,}" > "$work/seed_list"
    from=$(( $(wc -l < "$work/log.txt") + 1 ))
    status=0
    timeout -k 10 $((left + hang_margin)) "${emulated[@]}" "$executable" -max_total_time="$left" \
      -max_len="$max_len" -timeout="$unit_timeout" -rss_limit_mb=2048 -entropic=0 \
      -detect_leaks=0 -print_final_stats=1 -seed_inputs=@"$work/seed_list" "$work/corpus" 2>&1 |
      stamped >> "$work/log.txt" || status=$?
    left=$(( seconds - (SECONDS - started) ))
    if [ "$status" -eq 0 ] || [ "$left" -lt 5 ] || ! stopped_on_scheduler_trap "$work/log.txt" "$from"; then
      return "$status"
    fi
    echo "== the fuzzer's scheduling trapped; going on for $left s" >> "$work/log.txt"
  done
  return "$status"
}

failed=0
# The sum over a log's restarts of the last number in each match of a pattern.
summed() { { grep -ao "$2" "$1" || true; } | tr -c '0-9\n' ' ' | awk '{ sum += $NF } END { print sum + 0 }'; }
report() {
  local target=$1 status=$2 log=$work_root/$1/log.txt executions seeds taken loading coverage restarts
  executions=$(summed "$log" 'stat::number_of_executed_units: [0-9]*')
  # The runs up to each INITED line loaded the seeds; the rest fuzzed, in libFuzzer's time.
  seeds=$(summed "$log" '^#[0-9]*[[:space:]]*INITED')
  taken=$(summed "$log" 'Done [0-9]* runs in [0-9]*')
  loading=$(summed "$log" 'seeds loaded in [0-9]*')
  coverage=$(grep -ao 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  local counts="$executions executions ($seeds loading the seeds in $loading s), coverage ${coverage:-?}"
  restarts=$(grep -c "scheduling trapped" "$log" || true)
  [ "${restarts:-0}" -gt 0 ] && counts+=" ($restarts restarts after the scheduler's trap)"
  if grep -aq 'CHECK failed' "$log"; then
    echo "$target: the sanitizer STOPPED ON ITS OWN CHECK after $counts; see $log"
    failed=1
  elif [ "$status" -eq "$hang_status" ] || [ "$status" -eq 137 ]; then
    echo "$target: HUNG (still running $hang_margin s after its ${seconds} s) after $counts; see $log"
    failed=1
  elif [ "$status" -eq 0 ] && [ "$executions" -le "$seeds" ]; then
    echo "$target: NEVER FUZZED: its seeds took the whole time ($counts in $taken s); see $log"
    failed=1
  elif [ "$status" -eq 0 ]; then
    echo "$target: $counts in $taken s, nothing found"
  else
    echo "$target: FOUND a fault after $counts; see $log and $work_root/$target/findings"
    failed=1
  fi
}
# Targets run PHONE_FUZZ_PARALLEL at a time (2 by default).
parallel=${PHONE_FUZZ_PARALLEL:-2}
pids=()
names=()
for target in "${chosen[@]}" ""; do
  while [ "${#pids[@]}" -ge "$parallel" ] || { [ -z "$target" ] && [ "${#pids[@]}" -gt 0 ]; }; do
    status=0
    wait "${pids[0]}" || status=$?
    report "${names[0]}" "$status"
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  done
  [ -n "$target" ] || break
  run_target "$target" &
  pids+=($!)
  names+=("$target")
done
exit $failed
