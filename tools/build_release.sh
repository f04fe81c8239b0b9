#!/usr/bin/env bash
# Builds the optimised binaries that the simulated phone runs (not the tests or benchmarks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PHONE_RELEASE_BUILD:-$root/build/release}

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPHONE_BENCHMARKS=OFF >/dev/null
# Only what the phone runs: the phone program depends on every program and library it installs.
cmake --build "$build" -j "$(nproc)" --target phone
