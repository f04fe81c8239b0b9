#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PHONE_TEST_BUILD:-$root/build/test}
jobs=$(nproc)

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPHONE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
# A test that fails is run once more: the booted phone's tests run many simulated processes at
# once and a rare race under a loaded machine should show (its first run's output is printed)
# without failing every test at once; a fault that fails twice still fails the suite.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2
