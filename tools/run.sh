#!/usr/bin/env bash
# Boots the simulated phone and plays a scenario (default: the demo scenario).
# Usage: tools/run.sh [scenario file] [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PHONE_RELEASE_BUILD:-$root/build/release}
scenario=${1:-$root/Host/device/scenarios/demo.txt}
out=${2:-$root/out}

PHONE_RELEASE_BUILD=$build bash "$root/tools/build_release.sh"
runner=$(sed -n 's/^PHONE_EMULATOR:STRING=//p' "$build/CMakeCache.txt")
mkdir -p "$out"
exec $runner "$build/bin/phone" --data "$root/data" --scenario "$scenario" --out "$out"
