#!/usr/bin/env bash
# The phone switched off and on: the phone program runs as the run command installs it, the
# user changes the speech speed, and the device root it left is booted again three times,
# each time as a new process with the libraries placed elsewhere than in the first run and in the
# boot before (the kernel's address randomisation where it runs the phone itself; two preloads
# of different sizes, taken in turn, that move them under the emulator too).
# After each boot the start-up list's reader speaks within two seconds of the phone's start,
# no message box is shown, the speech server's installation is not announced again, and the
# speed dial says the speed chosen before the first switch-off.
#
# Usage: boot_again.sh --bin FOLDER --data FOLDER --out FOLDER
# PHONE_RUNNER runs the phone's first boot (may be empty: the kernel runs the phone itself);
# PHONE_SHIFTED_RUNNERS holds two runners, "A|B", that run it with its libraries moved: the
# boots again take A, B, A.
set -euo pipefail
bin= data= out=
while [ $# -gt 0 ]; do
  case $1 in
    --bin) bin=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: boot_again.sh --bin FOLDER --data FOLDER --out FOLDER" >&2; exit 2 ;;
  esac
done
first_runner=${PHONE_RUNNER-}
shifted=${PHONE_SHIFTED_RUNNERS-|}
again_runners=("${shifted%%|*}" "${shifted#*|}" "${shifted%%|*}")
# The first speech after a boot, in ms of the phone's run; the limit is a user's two seconds
# where the phone runs natively, a safety limit under the emulator (ten times slower and more).
speak_limit_ms=${BOOT_SPEAK_LIMIT_MS:-2000}

rm -rf "$out"
mkdir -p "$out"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Plays a scenario on the phone; its exit status.
play() {
  local runner=$1 folder=$2 scenario=$3; shift 3
  mkdir -p "$folder"
  # shellcheck disable=SC2086
  $runner "$bin/phone" --data "$data" --out "$folder" --scenario "$scenario" "$@" \
    >"$folder/stdout.txt" 2>"$folder/stderr.txt"
}

# The first boot: the reader key, the speed dial, speed 7.
cat >"$out/first.txt" <<'SCENARIO'
wait 3000
said 60000
key home
key 5
key 7
said 60000
end
SCENARIO
# Each boot again: the first speech, then the speed dial asked for its setting and left.
cat >"$out/again.txt" <<'SCENARIO'
wait 3000
said 60000
key home
key 5
key softright
said 60000
key back
said 60000
end
SCENARIO

status=0
play "$first_runner" "$out/first" "$out/first.txt" || status=$?
[ "$status" -eq 0 ] || fail "first boot: the phone ended with status $status: $(tail -n 1 "$out/first/phone.log" 2>/dev/null)"
# What the speed dial says of speed 7, the last words of the first boot.
chosen=$(awk '$2 == "ms" {$1 = $2 = $3 = ""; sub(/^ +/, ""); if (last == "speed") said = $0; last = $0} END {print said}' "$out/first/transcript.txt")
[ "$chosen" = "7" ] || fail "first boot: the speed dial said \"$chosen\" for speed 7"

for boot in 1 2 3; do
  folder=$out/again-$boot
  status=0
  play "${again_runners[$((boot - 1))]}" "$folder" "$out/again.txt" --device "$out/first/device" || status=$?
  log=$folder/phone.log
  transcript=$folder/transcript.txt
  if [ "$status" -ne 0 ]; then
    fail "boot $boot again: the phone ended with status $status: $(tail -n 1 "$log" 2>/dev/null)"
    continue
  fi
  grep -q "the start-up list started the reader" "$log" || fail "boot $boot again: the start-up list did not start the reader"
  first_ms=$(awk '$2 == "ms" {print $1; exit}' "$transcript")
  if [ -z "$first_ms" ]; then
    fail "boot $boot again: nothing was said"
  elif [ "$first_ms" -gt "$speak_limit_ms" ]; then
    fail "boot $boot again: the first speech came at $first_ms ms (limit $speak_limit_ms ms)"
  fi
  ! grep -qi "message box" "$log" || fail "boot $boot again: a message box: $(grep -i -m 1 'message box' "$log")"
  ! grep -q "Zym Installed" "$transcript" || fail "boot $boot again: \"Zym Installed\" was said"
  speed=$(awk '$2 == "ms" {$1 = $2 = $3 = ""; sub(/^ +/, ""); if (last == "speed") said = $0; last = $0} END {print said}' "$transcript")
  [ "$speed" = "7" ] || fail "boot $boot again: the speed dial said \"$speed\", not the speed chosen before (7)"
  echo "boot $boot again: first speech at ${first_ms:-none} ms: $(awk '$2 == "ms" {$1 = $2 = ""; print; exit}' "$transcript")"
done

# A root whose engine record no longer matches the engine (its code words changed): the reader's
# check still refuses it and says why in a box, and the boot goes on without waiting for the
# reader's window (the phone's own waits are a minute); Enter answers the box.
changed=$out/changed
cp -a "$out/first/device" "$changed-device"
sed -i '/^"CHK"=hex:/s/^"CHK"=hex:ff/"CHK"=hex:fe/' "$changed-device/registry.txt"
grep -q '^"CHK"=hex:fe' "$changed-device/registry.txt" || fail "the engine record's code words could not be changed"
printf 'wait 1000\nkey enter\nwait 1000\nend\n' >"$out/changed.txt"
status=0
play "${again_runners[0]}" "$changed" "$out/changed.txt" --device "$changed-device" || status=$?
[ "$status" -eq 0 ] || fail "changed record: the phone ended with status $status: $(tail -n 1 "$changed/phone.log" 2>/dev/null)"
grep -q "screen detection cannot start" "$changed/phone.log" "$changed/transcript.txt" ||
  fail "changed record: the reader's check did not refuse it"
! grep -q "the start-up list started the reader" "$changed/phone.log" || fail "changed record: the reader started"
moved_on=$(awk '$2 == "ms" && $3 == "wait" {print $1; exit}' "$changed/phone.log")
if [ -z "$moved_on" ] || [ "$moved_on" -ge 30000 ]; then
  fail "changed record: the boot waited for the reader until ${moved_on:-the end} ms"
else
  echo "changed record: refused, the boot went on at $moved_on ms"
fi

[ "$failures" -eq 0 ] && echo "booted again three times: the reader spoke after each boot"
[ "$failures" -eq 0 ]
