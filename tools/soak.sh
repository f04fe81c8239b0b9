#!/usr/bin/env bash
# The soak test: a seeded random walk of a user's keys over the phone booted as the run command
# installs it (tools/soak_walk.sh writes the walk as a scenario), then the device root it left
# booted again. For each seed it fails when the phone ended by a fault or with an error, when a
# sanitizer reported anything or the log names a fault (in the walk or booted again), when a
# program of the system wrote a fault report, when the reader said nothing to the keys after
# the walk, when the booted-again phone's start-up list did not start a reader that speaks, or
# when the resident size grew by more than the limit from the first fifth of the walk (every
# program opened and its code in memory) to its end. A failed walk names its seed and its last keys and
# leaves the walk up to the fault as a scenario of tools/run.sh (replay.txt).
#
# Usage: tools/soak.sh [--keys N] [--out FOLDER] [--bin FOLDER] [--growth-kb KB] [SEED ...]
#   --keys       keys of each walk (default 1500)
#   --out        where each seed's run goes, a folder per seed (default out/soak)
#   --bin        the built programs (default: build/release/bin, built by tools/build_release.sh)
#   --growth-kb  the resident size's allowed growth (default 4096; 0 leaves it unchecked)
#   SEEDS        default 1 2 3
# PHONE_RUNNER, when set, is the command that runs the 32-bit phone program (for a sanitized
# build, the emulator with its preload); by default the release build's emulator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keys=1500
out=$root/out/soak
bin=
growth_kb=4096
seeds=()
while [ $# -gt 0 ]; do
  case $1 in
    --keys) keys=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --growth-kb) growth_kb=$2; shift 2 ;;
    -*) echo "usage: tools/soak.sh [--keys N] [--out FOLDER] [--bin FOLDER] [--growth-kb KB] [SEED ...]" >&2; exit 2 ;;
    *) seeds+=("$1"); shift ;;
  esac
done
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)

if [ -z "$bin" ]; then
  bash "$root/tools/build_release.sh"
  bin=$root/build/release/bin
  runner=${PHONE_RUNNER-$(sed -n 's/^PHONE_EMULATOR:STRING=//p' "$root/build/release/CMakeCache.txt")}
else
  runner=${PHONE_RUNNER-}
fi

# The resident size of the phone's own memory in kB (0 once it has ended): the mappings of the
# 32-bit address space, which under the emulator leaves out the emulator's own memory and the
# code it translated (a cache that fills as the walk reaches new code).
resident_kb() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {split($1, range, "-"); own = length(range[1]) <= 8}
       /^Rss:/ {if (own) sum += $2} END {print sum + 0}' "/proc/$1/smaps" 2>/dev/null || echo 0
}

# Plays a scenario on the phone, sampling its resident size into $2/resident.txt; the phone's
# exit status.
play() {
  local folder=$1; shift
  mkdir -p "$folder"
  : >"$folder/resident.txt"
  # shellcheck disable=SC2086
  $runner "$bin/phone" --data "$root/data" --out "$folder" "$@" >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    local keys_done
    keys_done=$(grep -c '  key ' "$folder/phone.log" 2>/dev/null || true)
    echo "${keys_done:-0} $(resident_kb "$pid")" >>"$folder/resident.txt"
    sleep 2
  done
  local status=0
  wait "$pid" || status=$?
  return "$status"
}

# The first line of a sanitizer's report in the file: an address error's, an undefined
# behaviour's ("runtime error"), or a summary's.
sanitizer_report() {
  grep -m 1 -E '^SUMMARY: |ERROR: [A-Za-z]+Sanitizer|: runtime error: ' "$1" 2>/dev/null || true
}

# The log's own lines (not the model's or the situation's texts) that name a fault.
logged_faults() {
  grep -E '^ *[0-9]+ ms  ' "$1" 2>/dev/null | grep -vE '^ *[0-9]+ ms  (model|situation) \|' |
    grep -iE '\bfault|exception' | head -n 3 | tr '\n' ' ' || true
}

# The walk's steps up to the key after the last one the log shows, as a scenario.
write_replay() {
  local walk=$1 log=$2 replay=$3
  local pressed
  pressed=$(grep -c '  key ' "$log" 2>/dev/null || true)
  awk -v keys="$((pressed + 1))" '{print} /^key / {if (++n >= keys) exit}' "$walk" >"$replay"
  echo "end" >>"$replay"
}

failures=0
for seed in "${seeds[@]}"; do
  folder=$out/seed-$seed
  rm -rf "$folder"
  mkdir -p "$folder"
  bash "$root/tools/soak_walk.sh" "$seed" "$keys" >"$folder/walk.txt"
  problems=()
  status=0
  play "$folder" --scenario "$folder/walk.txt" || status=$?
  log=$folder/phone.log
  if [ "$status" -gt 128 ]; then
    problems+=("the phone ended by signal $((status - 128))")
  elif [ "$status" -ne 0 ]; then
    problems+=("the phone ended with code $status: $(tail -n 1 "$log" 2>/dev/null)")
  fi
  # Any sanitizer report (an address error ends the phone; an undefined behaviour report lets it
  # go on) and any fault the log names.
  finding=$(sanitizer_report "$folder/stderr.txt")
  [ -z "$finding" ] || problems+=("$finding (the whole report in $folder/stderr.txt)")
  faults=$(logged_faults "$log")
  [ -z "$faults" ] || problems+=("the log names a fault: $faults")
  # Fault reports of the system's programs, anywhere on the device.
  reports=$(grep -rlI "EXCEPTION HANDLER" "$folder/device" 2>/dev/null || true)
  [ -z "$reports" ] || problems+=("fault reports: $(echo "$reports" | tr '\n' ' ')")
  # The contacts list's Up and Down after the walk are said.
  last_said=$(grep -o 'said [0-9]* lines' "$log" 2>/dev/null | tail -n 1 || true)
  if [ "$status" -eq 0 ] && { [ -z "$last_said" ] || [ "$last_said" = "said 0 lines" ]; }; then
    problems+=("the reader said nothing after the walk (${last_said:-no said step})")
  fi
  # Resident size: from the first sample after a fifth of the keys to the largest after it.
  growth=$(awk -v from="$((keys / 5))" '$2 > 0 && $1 >= from && !base {base = $2} $2 > 0 && $1 >= from && $2 > max {max = $2}
                                       END {if (base) print base, max, max - base; else print 0, 0, 0}' "$folder/resident.txt")
  read -r base_kb max_kb grown_kb <<<"$growth"
  # The first and the last sample, for the record.
  read -r start_kb end_kb <<<"$(awk '$2 > 0 {if (!first) first = $2; last = $2} END {print first + 0, last + 0}' "$folder/resident.txt")"
  if [ "$growth_kb" -gt 0 ] && [ "$grown_kb" -gt "$growth_kb" ]; then
    problems+=("the resident size grew by $grown_kb kB ($base_kb kB after $((keys / 5)) keys, $max_kb kB at most)")
  fi
  # The device root the walk left boots again, its start-up list starts the reader, and the
  # reader says the contacts list's Down.
  again=$folder/again
  printf 'wait 2000\nstart \\Program Files\\Contacts\\contacts.exe\nsaid 60000\nkey down\nsaid 60000\nend\n' \
    >"$folder/again.txt"
  again_status=0
  play "$again" --scenario "$folder/again.txt" --device "$folder/device" || again_status=$?
  if [ "$again_status" -ne 0 ]; then
    problems+=("booted again, the phone ended with status $again_status: $(tail -n 1 "$again/phone.log" 2>/dev/null)")
  elif ! grep -q "the start-up list started the reader" "$again/phone.log"; then
    problems+=("booted again, the start-up list did not start the reader")
  fi
  finding=$(sanitizer_report "$again/stderr.txt")
  [ -z "$finding" ] || problems+=("booted again: $finding (the whole report in $again/stderr.txt)")
  faults=$(logged_faults "$again/phone.log")
  [ -z "$faults" ] || problems+=("booted again, the log names a fault: $faults")
  pressed=$(grep -c '  key ' "$log" 2>/dev/null || true)
  if [ ${#problems[@]} -eq 0 ]; then
    echo "seed $seed: $pressed keys, no fault, no sanitizer report; after the walk the reader speaks ($last_said);" \
      "resident $start_kb kB at the start, $base_kb kB after $((keys / 5)) keys, $max_kb kB at most (+$grown_kb kB), $end_kb kB at the end;" \
      "booted again, the start-up list started the reader and it speaks"
  else
    failures=$((failures + 1))
    write_replay "$folder/walk.txt" "$log" "$folder/replay.txt"
    echo "seed $seed: FAILED after $pressed keys (resident $start_kb kB at the start, $base_kb kB after $((keys / 5)) keys, $max_kb kB at most, $end_kb kB at the end)"
    for problem in "${problems[@]}"; do echo "  $problem"; done
    echo "  the last steps before it:"
    grep -E '  (key|typed|started|wait|said|scheme|restart)' "$log" 2>/dev/null | tail -n 12 | sed 's/^/    /'
    echo "  played again by: tools/run.sh $folder/replay.txt"
  fi
done
[ "$failures" -eq 0 ]
