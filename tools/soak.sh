#!/usr/bin/env bash
# The soak test: a seeded random walk of a user's keys over the phone booted as the run command
# installs it (tools/soak_walk.sh writes the walk as a scenario), then the device root it left
# booted again. Where the walk marks a power cut, the phone is ended abruptly (killed) while the
# reader runs, and the device root boots again to play the rest of the walk. For each seed it
# fails when the phone ended by a fault or with an error, when a sanitizer reported anything or
# the log names a fault (in the walk, after the power cut or booted again), when a program of the
# system wrote a fault report, when the reader did not say a name of the contacts list to its Up
# and Down after the walk, when a boot after the power cut or after the walk did not start a
# reader that speaks, or when the resident size grew by more than the limit from the first fifth
# of the walk (every program opened and its code in memory) to its end (or to the power cut). A
# failed walk names its seed and its last keys and leaves the walk up to the fault as a scenario
# of tools/run.sh (replay.txt).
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

# The screenshot that the part of a walk before its power cut takes last: the phone is cut once
# it is written.
cut_shot=power-cut
# Plays a scenario on the phone, sampling its resident size into $1/resident.txt; the phone's
# exit status. With $cut set, the phone is killed as soon as the power cut's screenshot is in
# the folder.
cut=
play() {
  local folder=$1; shift
  mkdir -p "$folder"
  : >"$folder/resident.txt"
  # shellcheck disable=SC2086
  $runner "$bin/phone" --data "$root/data" --out "$folder" "$@" >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if [ -n "$cut" ] && [ -f "$folder/$cut_shot.png" ]; then
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    local keys_done
    keys_done=$(grep -c '  key ' "$folder/phone.log" 2>/dev/null || true)
    echo "${keys_done:-0} $(resident_kb "$pid")" >>"$folder/resident.txt"
    sleep 1
  done
  local status=0
  # (The shell's own note of a killed phone is left out: the caller reports the status.)
  { wait "$pid"; } 2>/dev/null || status=$?
  return "$status"
}

# Splits a walk at its power cut: the steps before it, then the screenshot that starts the cut
# and a wait that the cut ends; and the steps after it, from a boot of the same device root. No
# second part when the walk marks no cut.
split_at_power_cut() {
  local walk=$1 before=$2 after=$3
  rm -f "$after"
  awk -v before="$before" -v after="$after" '/^# power cut$/ {cut = 1; print "wait 3000" > after; next}
                                             {print > (cut ? after : before)}' "$walk"
  if [ -f "$after" ]; then
    sed -i '/^end$/d' "$before"
    printf 'screenshot %s\nwait 3600000\n' "$cut_shot" >>"$before"
  fi
}

# Whether the reader said a name of the contacts list from the log's last step given on (the
# walk ends with the list opened, Up and Down); a key only named (key description left on) says
# none. A step is logged once done, so what it made the reader say counts from the line before.
said_a_contact() {
  local folder=$1 step=$2
  local since
  since=$(awk -v step="$step" '$2 == "ms" && $3 != "model" && $3 != "situation" {
                                 if (substr($0, index($0, " ms  ") + 5) == step) since = before; before = $1 }
                               END {print since}' "$folder/phone.log" 2>/dev/null)
  [ -n "$since" ] || return 1
  awk -v since="$since" '$2 == "ms" && $1 >= since' "$folder/transcript.txt" 2>/dev/null |
    grep -qE 'Anna Berger|Ben Carter|Clara Dunn|David Ellis|Eva Fischer|Felix Grant|Greta Hansen|Hugo Ibsen|Ida Jensen|Jonas Keller'
}

# The problems of one run's folder: a sanitizer's report, the faults its log names, and the
# reader key only named (keys described and the reader key's mode out of reach, so that the
# description can no longer be turned off).
run_problems() {
  local folder=$1 what=$2 finding faults
  finding=$(sanitizer_report "$folder/stderr.txt")
  [ -z "$finding" ] || problems+=("$what$finding (the whole report in $folder/stderr.txt)")
  faults=$(logged_faults "$folder/phone.log")
  [ -z "$faults" ] || problems+=("${what}the log names a fault: $faults")
  if grep -qE '\] +Reader key$' "$folder/transcript.txt" 2>/dev/null; then
    problems+=("${what}the reader key was only named while keys were described")
  fi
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

# The keys a run's log shows pressed.
keys_pressed() { grep -c '  key ' "$1" 2>/dev/null || true; }

# The walk's steps up to the key after the last one pressed, as a scenario (a power cut in it
# stays a comment).
write_replay() {
  local walk=$1 pressed=$2 replay=$3
  awk -v keys="$((pressed + 1))" '{print} /^key / {if (++n >= keys) exit}' "$walk" >"$replay"
  echo "end" >>"$replay"
}

failures=0
for seed in "${seeds[@]}"; do
  folder=$out/seed-$seed
  rm -rf "$folder"
  mkdir -p "$folder"
  bash "$root/tools/soak_walk.sh" "$seed" "$keys" >"$folder/walk.txt"
  split_at_power_cut "$folder/walk.txt" "$folder/before-cut.txt" "$folder/after-cut.txt"
  problems=()
  status=0
  log=$folder/phone.log
  if [ -f "$folder/after-cut.txt" ]; then
    cut=yes
    play "$folder" --scenario "$folder/before-cut.txt" || status=$?
    cut=
    # The power cut: killed once its screenshot was taken, while the reader runs.
    if [ -f "$folder/$cut_shot.png" ] && [ "$status" -eq $((128 + 9)) ]; then status=0; fi
  else
    play "$folder" --scenario "$folder/walk.txt" || status=$?
  fi
  if [ "$status" -gt 128 ]; then
    problems+=("the phone ended by signal $((status - 128))")
  elif [ "$status" -ne 0 ]; then
    problems+=("the phone ended with code $status: $(tail -n 1 "$log" 2>/dev/null)")
  fi
  # Any sanitizer report (an address error ends the phone; an undefined behaviour report lets it
  # go on) and any fault the log names.
  run_problems "$folder" ""
  pressed=$(keys_pressed "$log")
  # Resident size: from the first sample after a fifth of the keys to the largest after it.
  growth=$(awk -v from="$((keys / 5))" '$2 > 0 && $1 >= from && !base {base = $2} $2 > 0 && $1 >= from && $2 > max {max = $2}
                                       END {if (base) print base, max, max - base; else print 0, 0, 0}' "$folder/resident.txt")
  read -r base_kb max_kb grown_kb <<<"$growth"
  # The first and the last sample, for the record.
  read -r start_kb end_kb <<<"$(awk '$2 > 0 {if (!first) first = $2; last = $2} END {print first + 0, last + 0}' "$folder/resident.txt")"
  if [ "$growth_kb" -gt 0 ] && [ "$grown_kb" -gt "$growth_kb" ]; then
    problems+=("the resident size grew by $grown_kb kB ($base_kb kB after $((keys / 5)) keys, $max_kb kB at most)")
  fi
  # After a power cut the device root boots again, its start-up list starts the reader, and the
  # rest of the walk is played there.
  cut_note=
  if [ -f "$folder/after-cut.txt" ] && [ "$status" -eq 0 ]; then
    after=$folder/after-cut
    after_status=0
    play "$after" --scenario "$folder/after-cut.txt" --device "$folder/device" || after_status=$?
    if [ "$after_status" -ne 0 ]; then
      problems+=("after the power cut, the phone ended with status $after_status: $(tail -n 1 "$after/phone.log" 2>/dev/null)")
    elif ! grep -q "the start-up list started the reader" "$after/phone.log"; then
      problems+=("after the power cut, the start-up list did not start the reader")
    fi
    run_problems "$after" "after the power cut, "
    pressed=$((pressed + $(keys_pressed "$after/phone.log")))
    cut_note="a power cut after $(keys_pressed "$log") keys, the reader started again; "
    log=$after/phone.log
    status=$after_status
  fi
  # Fault reports of the system's programs, anywhere on the device.
  reports=$(grep -rlI "EXCEPTION HANDLER" "$folder/device" 2>/dev/null || true)
  [ -z "$reports" ] || problems+=("fault reports: $(echo "$reports" | tr '\n' ' ')")
  # The contacts list's Up and Down after the walk are said: a name of the list.
  last_said=$(grep -o 'said [0-9]* lines' "$log" 2>/dev/null | tail -n 1 || true)
  if [ "$status" -eq 0 ] && ! said_a_contact "$(dirname "$log")" "key up"; then
    problems+=("the reader said no name of the contacts list to Up and Down after the walk (${last_said:-no said step})")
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
  elif ! said_a_contact "$again" "key down"; then
    problems+=("booted again, the reader did not say the contacts list's Down")
  fi
  run_problems "$again" "booted again, "
  if [ ${#problems[@]} -eq 0 ]; then
    echo "seed $seed: $pressed keys, no fault, no sanitizer report; ${cut_note}after the walk the reader speaks ($last_said);" \
      "resident $start_kb kB at the start, $base_kb kB after $((keys / 5)) keys, $max_kb kB at most (+$grown_kb kB), $end_kb kB at the end;" \
      "booted again, the start-up list started the reader and it speaks"
  else
    failures=$((failures + 1))
    write_replay "$folder/walk.txt" "$pressed" "$folder/replay.txt"
    echo "seed $seed: FAILED after $pressed keys (resident $start_kb kB at the start, $base_kb kB after $((keys / 5)) keys, $max_kb kB at most, $end_kb kB at the end)"
    for problem in "${problems[@]}"; do echo "  $problem"; done
    echo "  the last steps before it:"
    grep -E '  (key|typed|started|wait|said|scheme|restart)' "$log" 2>/dev/null | tail -n 12 | sed 's/^/    /'
    echo "  played again by: tools/run.sh $folder/replay.txt"
  fi
done
[ "$failures" -eq 0 ]
