#!/usr/bin/env bash
# Plays every key of the user's guide in every place its tables apply (the test
# user_guide_matrix_tests, a CTest part a place, labelled user_guide_matrix; tools/test.sh runs
# them with the rest) and prints the cells played and the failing cells, one a line:
# "row | place | keys | the guide says | heard | what fails".
# usage: tools/guide_matrix.sh [build folder, default build/test]   (system_user_guide_matrix_tests built)
# GUIDE_MATRIX_JOBS sets how many places play at once (default: every core).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

start=$(date +%s)
ctest --test-dir "$build" -L user_guide_matrix -j "${GUIDE_MATRIX_JOBS:-$(nproc)}" -V > "$out/ctest.log" 2>&1
status=$?
seconds=$(( $(date +%s) - start ))
grep -E '^[0-9]+: place ' "$out/ctest.log" | sed 's/^[0-9]*: //'
grep -E '^[0-9]+: failing cell \| ' "$out/ctest.log" | sed 's/^[0-9]*: failing cell | //'
cells=$(grep -cE '^[0-9]+: cell \| ' "$out/ctest.log")
failing=$(grep -cE '^[0-9]+: failing cell \| ' "$out/ctest.log")
echo "$cells cells played, $failing failing, in $seconds s"
grep -E 'Failed|Timeout|Sanitizer' "$out/ctest.log" | grep -v 'failing cell' || true
exit $status
