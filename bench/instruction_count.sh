#!/usr/bin/env bash
# Runs a 32-bit program under qemu's user-mode emulator with the instruction-marks plugin
# (bench/instruction_marks.c) and prints what the plugin counted: the program's marks ("mark
# LABEL TOTAL"), the guest instructions it ran in all ("instructions: N") and on each emulated
# thread ("thread I: N", thread 0 the first). The program's own output goes to stderr; the exit
# status is the program's. Counts repeat to within a fraction of a percent, where wall times on a
# busy machine do not: price one round of a loop by running N and 2N rounds and dividing the
# difference by N.
# The plugin is built from its source on first use (the host's gcc, 64-bit, as qemu is) into the
# user's cache folder, named by the source's digest so that checkouts of other versions share it.
# With INSTRUCTION_PROFILE=FILE set, the plugin also writes there the instructions run in each
# translated block (see bench/instruction_profile.sh).
# Usage: bench/instruction_count.sh PROGRAM [ARGS...]
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,13p' "$0"; exit 2; }
source_file=$(cd "$(dirname "$0")" && pwd)/instruction_marks.c
command -v qemu-i386 >/dev/null || { echo "instruction_count.sh: needs qemu-user (tools/setup.sh)" >&2; exit 2; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/instruction_marks
plugin=$cache/libinstruction_marks-$(md5sum <"$source_file" | cut -c1-12).so
if [ ! -f "$plugin" ]; then
  mkdir -p "$cache"
  gcc -shared -fPIC -O2 -o "$plugin.$$" "$source_file" && mv "$plugin.$$" "$plugin"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
qemu-i386 -plugin "$plugin${INSTRUCTION_PROFILE:+,profile=$INSTRUCTION_PROFILE}" -D "$log" -d plugin "$@" 1>&2 ||
  status=$?
cat "$log"
exit "$status"
