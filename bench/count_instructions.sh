#!/usr/bin/env bash
# Runs the benchmarks under the instruction counter and prints the cost of one round (one step
# of the heap) and the ratios. Each variant runs with N and 2N rounds; the difference divided by
# N is the price of a round without the start-up. Counts repeat to within a fraction of a
# percent, also on a busy machine.
# Usage: bench/count_instructions.sh [binary folder] [all|keys|phone|flood|own|web]   (default
#        build/release/bin: build it with cmake -S . -B build/release -G Ninja
#        -DCMAKE_BUILD_TYPE=Release, no sanitizers; "keys" prints only the key figures over the
#        scenario set, their parts and the flood, "phone" only the start-up and the idle
#        figures, "flood" only the flooded move against the normal one, "own" only the system's
#        own work for a key and what it costs counted whole, "web" only the reading cursor's
#        Down on pages of 10 KB and 1 MB and the 1 MB page's opening)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
which=${2:-all}
counter=$root/bench/instruction_count.sh

# thread_counts PROGRAM ARGS... : prints the instruction count of every thread, in order.
thread_counts() {
  "$counter" "$@" 2>/dev/null | awk '/^thread / {printf "%s ", $3} END {print ""}'
}

# per_round N WHICH PROGRAM ARGS... : instructions per round of the drawing thread (WHICH
# drawing: the thread that grows most from N to 2N rounds), of the last thread (WHICH last) or
# of all threads together (WHICH all).
per_round() {
  local n=$1 which=$2; shift 2
  local one two
  read -r -a one <<<"$(thread_counts "$@" "$n")"
  read -r -a two <<<"$(thread_counts "$@" $((2 * n)))"
  local best=0 i
  if [ "$which" = last ]; then
    i=$(( ${#two[@]} - 1 ))
    best=$(( two[i] - one[i] ))
  elif [ "$which" = all ]; then
    for i in "${!two[@]}"; do best=$(( best + two[i] - ${one[i]:-0} )); done
  else
    for i in "${!two[@]}"; do
      (( two[i] - one[i] > best )) && best=$(( two[i] - one[i] ))
    done
  fi
  echo $(( best / n ))
}

# marked_run PROGRAM ARGS... : runs a program under the instruction-marks plugin and prints its
# "mark LABEL TOTAL" lines; the program's own output goes to $program_output when that is set.
marked_run() {
  local log output status=0; log=$(mktemp); output=${program_output:-$(mktemp)}
  "$counter" "$@" >"$log" 2>"$output" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$(basename "$1") ended with $status:" >&2; tail -5 "$output" >&2
  else
    grep '^mark ' "$log"
  fi
  rm -f "$log"; [ -n "${program_output:-}" ] || rm -f "$output"
  return "$status"
}

# key_stretches MARKS: from the key marks (label = kind + 8 x key; kinds 1 key, 2 first speech
# request, 3 first audio buffer, 5 a situation handed to the reader; label 4 alone a detection's
# start, which belongs to the key before it) prints one line a key that reached a point:
# "request KEY N" and "audio KEY N", the instructions from the key. A key whose speech came from
# a new situation (handed over after the key, before its request) also gets "settle KEY N", the
# instructions from the start of that situation's detection (the settle wait over) to the
# request, split into "detection KEY N" up to the hand-over and "reader KEY N" after it.
key_stretches() {
  awk '{ kind = $2 % 8; key = int($2 / 8)
         if (kind == 1) { pressed[key] = $3; current = key }
         else if (kind == 4) detected[current] = $3
         else if (kind == 5 && (key in detected)) { handed[key] = $3; began[key] = detected[key] }
         else if (kind == 2) {
           print "request", key, $3 - pressed[key]
           if (key in handed) {
             print "settle", key, $3 - began[key]
             print "detection", key, handed[key] - began[key]
             print "reader", key, $3 - handed[key]
           }
         }
         else if (kind == 3) print "audio", key, $3 - pressed[key] }' <<<"$1"
}

# only_keys KEYS STRETCHES: the stretches of the keys listed (one number a line).
only_keys() { awk 'NR == FNR {chosen[$1] = 1; next} ($2 in chosen)' <(echo "$1") <(echo "$2"); }

# percentile P WHAT STRETCHES: the P-th percentile (nearest rank) of the stretches of one kind,
# "none" when there is none.
percentile() {
  grep "^$2 " <<<"$3" | awk '{print $3}' | sort -n |
    awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) print "none"; else print v[int((NR * p + 99) / 100)] }'
}

# percentiles WHAT STRETCHES: "p50 / p95 (keys)" of the stretches of one kind.
percentiles() {
  local keys; keys=$(grep -c "^$1 " <<<"$2" || true)
  [ "$keys" -eq 0 ] && { echo "none"; return; }
  echo "$(percentile 50 "$1" "$2") / $(percentile 95 "$1" "$2") ($keys keys)"
}

# p95_of WHAT STRETCHES: "p95 (keys)" of the stretches of one kind.
p95_of() { echo "$(percentile 95 "$1" "$2") ($(grep -c "^$1 " <<<"$2" || true))"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b + 0 == 0) print ""; else printf "%.2f", a / b}'; }

# stretch MARKS: the instructions from mark 1 to mark 2.
stretch() { awk '$2 == 1 {b = $3} $2 == 2 {e = $3} END {print e - b}' <<<"$1"; }

# stretch_median MARKS: the median of the instructions from each mark 1 to the mark 2 after it
# (the rounds of a benchmark's loop; the first, cold round and rounds that another thread's work
# fell into stay out of it).
stretch_median() {
  awk '$2 == 1 {b = $3} $2 == 2 {print $3 - b}' <<<"$1" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else print v[int((NR + 1) / 2)] }'
}

# part_price BENCHMARK ARGS...: the median round of an earlier benchmark, run under the plugin.
part_price() {
  local marks
  marks=$(marked_run "$bin/$1" "${@:2}") || { echo "$1 failed" >&2; exit 1; }
  stretch_median "$marks"
}

# keys_of WHAT OUTPUT: the numbers of the keys whose printed line names WHAT ("list scroll, key
# down", or a scenario's name alone followed by a comma: "menu,").
keys_of() { grep -F "($1" "$2" | awk '{print $2}'; }

# The figures of the parts: the interceptor, the heap, the page channel and model, the poll.
component_figures() {
  for screen in text list contacts; do
    rounds=20; [ "$screen" = list ] && rounds=50; [ "$screen" = contacts ] && rounds=40
    plain=$(per_round $rounds drawing "$bin/interceptor_bench" $screen plain)
    recording=$(per_round $rounds drawing "$bin/interceptor_bench" $screen recording)
    applying=$(per_round $rounds last "$bin/interceptor_bench" $screen applying)
    echo "| $screen: drawn with the interceptor recording / not loaded | $recording / $plain |" \
         "$(ratio "$recording" "$plain") | |"
    echo "| $screen: records fetched and applied to the model / drawn | $applying / $plain |" \
         "$(ratio "$applying" "$plain") | |"
  done
  for pattern in ring pairs; do
    steps=100000
    loop=$(per_round $steps drawing "$bin/qvl_mem_bench" $pattern loop)
    heap=$(( $(per_round $steps drawing "$bin/qvl_mem_bench" $pattern heap) - loop ))
    malloc=$(( $(per_round $steps drawing "$bin/qvl_mem_bench" $pattern malloc) - loop ))
    echo "| heap, $pattern: qvl_new + qvl_delete / malloc + free, per step, loop taken off |" \
         "$heap / $malloc | $(ratio "$heap" "$malloc") | |"
  done
  for kind in roundtrip reply; do
    rounds=2000; [ "$kind" = reply ] && rounds=300
    cost=$(per_round $rounds all "$bin/page_channel_bench" $kind)
    what="page channel, status round trip across two processes"
    [ "$kind" = reply ] && what="page channel, 10 KB reply across two processes"
    echo "| $what, all threads | $cost | | |"
  done
  for flavour in mshtml compact; do
    cost=$(per_round 5 all "$bin/page_model_bench" $flavour)
    echo "| page model of a page of about 2,000 elements, $flavour flavour, per build | $cost | | |"
  done
  poll=$(per_round 2000 drawing "$bin/interceptor_bench" poll recording)
  echo "| empty poll escape (host and interceptor), per poll | $poll | | a few thousand |"
}

# The figures of a key over the scenario set, beside the parts that earlier benchmarks price.
key_figures() {
  program_output=$(mktemp)
  marks=$(marked_run "$bin/key_to_speech_bench") || { echo "key_to_speech_bench failed" >&2; exit 1; }
  stretches=$(key_stretches "$marks")
  settle_p95=$(percentile 95 settle "$stretches")
  echo "| settle over (a detection starts) to first speech request, p50 / p95 over the set, all threads |" \
       "$(percentiles settle "$stretches") | | 16 M at the p95 |"
  echo "| key press to first audio buffer, p50 / p95 over the set, all threads |" \
       "$(percentiles audio "$stretches") | | 16 M at the p95 |"
  echo "| key press to first speech request, p50 / p95 over the set, all threads |" \
       "$(percentiles request "$stretches") | | |"
  echo "| of the settle figure: detection start to hand-over (RSIT_NEW_SITUATION), p50 / p95 |" \
       "$(percentiles detection "$stretches") | | |"
  echo "| of the settle figure: hand-over to first speech request (the reader), p50 / p95 |" \
       "$(percentiles reader "$stretches") | | |"
  for scenario in "menu" "list scroll" "dialog" "typing" "web page"; do
    chosen=$(only_keys "$(keys_of "$scenario," "$program_output")" "$stretches")
    echo "| $scenario: settle to request / key to audio, p95 (keys) |" \
         "$(p95_of settle "$chosen") / $(p95_of audio "$chosen") | | 16 M |"
  done
  downs=$(only_keys "$(keys_of "list scroll, key down" "$program_output")" "$stretches")
  echo "| contacts Down to first speech request (painting included), p50 / p95 | $(percentiles request "$downs") | | 2 M without the painting |"
  echo "| contacts Down to first audio buffer, p50 / p95 | $(percentiles audio "$downs") | | 20 M |"
  settings_downs=$(only_keys "$(keys_of "dialog, key down" "$program_output")" "$stretches")
  echo "| settings page Down to first speech request, p50 / p95 | $(percentiles request "$settings_downs") | | 2 M |"
  own_work_figures
  # The fixed waits on a key's path: the virtual milliseconds from the key to its first audio
  # buffer, which the benchmark prints for each key (work takes no virtual time).
  waited=$(awk '/^waits / && $6 >= 0 {print "waited", $2, $6}' "$program_output")
  for kind in "contacts Down:list scroll, key down" "settings page move:dialog, key" "typed letter:typing,"; do
    chosen=$(only_keys "$(keys_of "${kind#*:}" "$program_output")" "$waited")
    echo "| ${kind%%:*}: the code's own fixed waits from the key to first audio (ms), p50 / p95 |" \
         "$(percentiles waited "$chosen") | | 5 ms |"
  done
  rm -f "$program_output"
  unset program_output
  # The parts of the settle-to-request stretch that the earlier benchmarks price alone (the median
  # round, pauses left out), beside the stretch's 95th percentile over the set.
  for filter in ContactsList SoundSettings; do
    part=$(part_price detection_step_bench --benchmark_filter="$filter")
    echo "| part: one detection step, $filter (detection_step_bench) / settle p95 | $part / $settle_p95 |" \
         "$(ratio "$part" "$settle_p95") | |"
  done
  for part_bench in reader_situation_bench focus_announcement_bench render_bench; do
    part=$(part_price "$part_bench" --benchmark_min_time=0.05)
    echo "| part: $part_bench, one round / settle p95 | $part / $settle_p95 | $(ratio "$part" "$settle_p95") | |"
  done
}

# list_named WHERE: the contacts list a Down of key_to_speech_bench's WHERE (contactsN, scrollN)
# moves in.
list_named() {
  case $1 in
    contacts) echo "10 names" ;;
    contacts*) echo "${1#contacts} names" ;;
    scroll*) echo "${1#scroll} names, each Down scrolling" ;;
  esac
}

# The system's own work for a key, from the key to its first speech request: the contacts list's
# Downs and the settings page's moves between its check boxes, pressed ROUNDS times each with the
# program's threads (its painting) and the speech engine's left out of the count. Counted whole,
# the work the system causes on the program's thread counts besides (the interceptor's recording
# with the platform calls it makes, the questions the reader and the agent send that the
# program's controls answer): the contacts Downs in lists of 10, 100 and 1000 names (in the long
# lists also Downs that each scroll the list), and letters typed at the end of the message
# editor's one line of 20, 80, 200 and 2000 characters (the line grows by one a letter).
own_work_figures() {
  local output marks stretches
  output=$(mktemp)
  marks=$(program_output=$output marked_run "$bin/key_to_speech_bench" 5 contacts own) ||
    { echo "key_to_speech_bench 5 contacts own failed" >&2; exit 1; }
  stretches=$(only_keys "$(keys_of "list scroll, key down" "$output")" "$(key_stretches "$marks")")
  echo "| contacts Down to first speech request, the system's own work (the list's painting left out), p50 / p95 |" \
       "$(percentiles request "$stretches") | | 1.5 M |"
  marks=$(program_output=$output marked_run "$bin/key_to_speech_bench" 5 settings own) ||
    { echo "key_to_speech_bench 5 settings own failed" >&2; exit 1; }
  stretches=$(only_keys "$(keys_of "dialog, key" "$output")" "$(key_stretches "$marks")")
  echo "| settings page move to first speech request, the system's own work (its painting left out), p50 / p95 |" \
       "$(percentiles request "$stretches") | | 2 M |"
  local where
  for where in contacts contacts100 contacts1000 scroll100 scroll1000; do
    marks=$(program_output=$output marked_run "$bin/key_to_speech_bench" 5 $where whole) ||
      { echo "key_to_speech_bench 5 $where whole failed" >&2; exit 1; }
    stretches=$(only_keys "$(keys_of "list scroll, key down" "$output")" "$(key_stretches "$marks")")
    echo "| contacts Down ($(list_named $where)) to first speech request, the system's own work counted whole (with its share of the list's thread), p50 / p95 |" \
         "$(percentiles request "$stretches") | | 1.5 M |"
  done
  local length shortest=""
  for length in 20 80 200 2000; do
    marks=$(program_output=$output marked_run "$bin/key_to_speech_bench" 5 line$length whole) ||
      { echo "key_to_speech_bench 5 line$length whole failed" >&2; exit 1; }
    stretches=$(only_keys "$(keys_of "typing, type" "$output")" "$(key_stretches "$marks")")
    echo "| typed letter on a line of $length characters to first speech request, the system's own work counted whole (with its share of the editor's thread), p50 / p95 |" \
         "$(percentiles request "$stretches") | | 1.5 M |"
    local median; median=$(percentile 50 request "$stretches")
    if [ -z "$shortest" ]; then shortest=$median; fi
    if [ "$length" = 200 ]; then
      echo "| typed letter, counted whole: line of 200 characters / line of 20, p50 | $median / $shortest |" \
           "$(ratio "$median" "$shortest") | 1.10 |"
    fi
    if [ "$length" = 2000 ]; then
      echo "| typed letter, counted whole: line of 2000 characters / line of 20, p50 | $median / $shortest |" \
           "$(ratio "$median" "$shortest") | 1.15 |"
    fi
  done
  rm -f "$output"
}

# The reading cursor's Down on a generated web page of 10 KB and of 1 MB, from the key to its
# first audio buffer (all threads: the browser's repaint of the page is part of the wait), and
# the 1 MB page opened, from the browser's start to the first audio buffer (the page's title).
web_figures() {
  local output marks stretches size label small="" large
  output=$(mktemp)
  for size in 10k 1m; do
    marks=$(program_output=$output marked_run "$bin/key_to_speech_bench" 9 web$size) ||
      { echo "key_to_speech_bench 9 web$size failed" >&2; exit 1; }
    stretches=$(only_keys "$(keys_of "web page, key down" "$output")" "$(key_stretches "$marks")")
    label="10 KB"; [ "$size" = 1m ] && label="1 MB"
    echo "| reading cursor Down on a web page of $label, key to first audio, p50 / p95 |" \
         "$(percentiles audio "$stretches") | | |"
    large=$(percentile 50 audio "$stretches")
    [ -n "$small" ] || small=$large
  done
  echo "| reading cursor Down, key to first audio: page of 1 MB / page of 10 KB, p50 | $large / $small |" \
       "$(ratio "$large" "$small") | 1.5 |"
  marks=$(program_output=$output marked_run "$bin/key_to_speech_bench" 1 open1m) ||
    { echo "key_to_speech_bench 1 open1m failed" >&2; exit 1; }
  echo "| a page of 1 MB opened, the browser's start to the title said (first audio) |" \
       "$(key_stretches "$marks" | awk '$1 == "audio" {print $3; exit}') | | 400 M |"
  rm -f "$output"
}

# A move in a list that paints itself ten times against a move in the same list painted once:
# the median move of each (the system's work from the key to the quiet after its speech, the
# program's painting and the speech engine left out; see flood_bench.cpp) and their ratio.
flood_figures() {
  local normal flooded
  normal=$(part_price flood_bench plain 6)
  flooded=$(part_price flood_bench flood 6)
  echo "| flooded move / normal move, contacts list, the system's work (flood_bench) |" \
       "$flooded / $normal | $(ratio "$flooded" "$normal") | 2 |"
  # Counted whole: with the work the system causes on the contacts program's thread.
  normal=$(part_price flood_bench plain 6 whole)
  flooded=$(part_price flood_bench flood 6 whole)
  echo "| flooded move / normal move, contacts list, the system's work counted whole (flood_bench ... whole) |" \
       "$flooded / $normal | $(ratio "$flooded" "$normal") | 1.5 |"
}

# The figures of the phone outside a key: start-up, idle, synthesis, resident size ("phone":
# start-up and idle only).
phone_figures() {
  startup=$(stretch "$(marked_run "$bin/phone_cost_bench" startup)")
  echo "| reader start-up on the phone as installed to its first audio buffer | $startup | | 70 M |"
  for screen in home filled contacts; do
    idle_n=$(stretch "$(marked_run "$bin/phone_cost_bench" idle 5 $screen)")
    idle_2n=$(stretch "$(marked_run "$bin/phone_cost_bench" idle 10 $screen)")
    what="the home screen at rest, recent-programs row empty"
    [ "$screen" = filled ] && what="the home screen at rest, recent-programs row filled"
    [ "$screen" = contacts ] && what="the contacts list at rest"
    echo "| idle, $what, per second | $(( (idle_2n - idle_n) / 5 )) | | 0.3 M |"
  done
  [ "$which" = phone ] && return
  synthesis_output=$(mktemp)
  "$counter" "$bin/phone_cost_bench" synthesis 3 >"$synthesis_output" 2>&1
  one=$(awk '/^instructions:/ {print $2}' "$synthesis_output")
  seconds=$(awk '/^seconds of audio a round:/ {print $6}' "$synthesis_output")
  two=$("$counter" "$bin/phone_cost_bench" synthesis 6 2>/dev/null | awk '/^instructions:/ {print $2}')
  rm -f "$synthesis_output"
  echo "| synthesis and resampling, per second of audio | $(awk -v d=$((two - one)) -v s="$seconds" 'BEGIN {printf "%d", d / 3 / s}') | | 13 M |"
  # The resident size is read natively where the kernel runs 32-bit programs (under the emulator
  # it would be the emulator's).
  resident=$("$bin/phone_cost_bench" resident 200 2>/dev/null || qemu-i386 "$bin/phone_cost_bench" resident 200)
  echo "| resident size (kB) after 20 keys / after 200 keys, settings page | $(awk '{print $6 " / " $10}' <<<"$resident" | tr -d ,) | | within 1 MB |"
}

case $which in
  all | keys | phone | flood | own | web) ;;
  *) echo "usage: $0 [binary folder] [all|keys|phone|flood|own|web]" >&2; exit 2 ;;
esac
echo "| what | instructions | ratio | goal |"
echo "|---|---|---|---|"
if [ "$which" = all ]; then component_figures; fi
if [ "$which" = all ] || [ "$which" = keys ]; then key_figures; fi
if [ "$which" = own ]; then own_work_figures; exit 0; fi
if [ "$which" = all ] || [ "$which" = web ]; then web_figures; fi
[ "$which" = web ] && exit 0
[ "$which" = phone ] || flood_figures
if [ "$which" = all ] || [ "$which" = phone ]; then phone_figures; fi
