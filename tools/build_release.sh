#!/usr/bin/env bash
# Builds the optimised binaries that the simulated phone runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PHONE_RELEASE_BUILD:-$root/build/release}

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPHONE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
