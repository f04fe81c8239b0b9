#!/usr/bin/env bash
# Installs the build dependencies from Debian packages, only when something is missing.
set -euo pipefail

packages=(cmake ninja-build g++ g++-multilib googletest ccache
          qemu-user libbenchmark-dev:i386 libpng-dev:i386 zlib1g-dev:i386 libxml2-dev:i386
          libespeak-ng-dev:i386 libespeak-ng1:i386 espeak-ng-data python3)
# The fuzz targets' compiler and runtimes, only when asked for (tools/fuzz_readers.sh).
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The table generators' interpreters, only when asked for (docs/architecture.md).
if [ "${1:-}" = "--generators" ]; then
  packages+=(python3 nodejs npm)
fi

need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "$need_i386" = 0 ] && [ "${#missing[@]}" = 0 ]; then
  exit 0
fi

sudo_cmd=""
[ "$(id -u)" = 0 ] || sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
[ "$need_i386" = 0 ] || $sudo_cmd dpkg --add-architecture i386
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
