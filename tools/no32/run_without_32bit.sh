#!/usr/bin/env bash
# Runs a command as on a machine whose kernel cannot run 32-bit programs (see no32.c): the
# build's probe then chooses the emulator, and any step that runs one of our programs without
# it fails. Usage: tools/no32/run_without_32bit.sh COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${TMPDIR:-/tmp}/phone_no32
[ "$tool" -nt "$here/no32.c" ] || cc -O2 -o "$tool" "$here/no32.c"
exec "$tool" "$@"
