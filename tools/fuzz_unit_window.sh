#!/usr/bin/env bash
# Fuzzes the speech server's unit window with libFuzzer for a bounded time: random request
# headers, record offsets and channel contents reach units over the test driver libraries.
#   tools/fuzz_unit_window.sh [seconds]     (default 120)
# The host library and the test drivers are built as usual (g++); the server's sources and
# the fuzz target are compiled by clang, 32-bit, with the fuzzer and AddressSanitizer, and
# linked against the host library. Not part of the CMake build or of the test run. Exits
# non-zero when the fuzzer finds a crash or a sanitizer report; the input that caused it is
# left in the work folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
build=${PHONE_FUZZ_BUILD:-$root/build/fuzz}
work=$build/unit_window
jobs=${PHONE_FUZZ_JOBS:-4}  # the machine is shared

runtime_of() { clang -m32 -print-file-name="libclang_rt.$1-i386.a" 2>/dev/null || true; }
if ! command -v clang++ >/dev/null || [ ! -f "$(runtime_of fuzzer)" ]; then
  bash "$root/tools/setup.sh" --fuzz
fi
bash "$root/tools/setup.sh"
for runtime in fuzzer asan; do
  if [ ! -f "$(runtime_of $runtime)" ]; then
    echo "clang has no 32-bit $runtime runtime (libclang_rt.$runtime-i386.a)" >&2
    exit 2
  fi
done

drivers="zym_test_plain_synth_driver zym_test_single_braille_driver zym_test_strip_braille_driver"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPHONE_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$build" -j "$jobs" --target coredll $drivers

core=$root/Zym/Core
server=$core/Server
common=$root/Mobile/common
mkdir -p "$work/corpus" "$work/findings"
clang++ -m32 -std=c++20 -g -O1 -fsanitize=fuzzer,address -fno-omit-frame-pointer \
  -Wall -Wextra -I "$root/Host/include" -I "$core" -I "$server" -I "$common" \
  "$server/fuzz/unit_window_fuzz.cpp" \
  "$server/server_list.cpp" "$server/server_core.cpp" "$server/driver.cpp" "$server/unit.cpp" "$server/unit_requests.cpp" \
  "$core/common_block.cpp" "$core/debug_print.cpp" \
  "$common/ini_profile.cpp" "$common/ini_lines.cpp" "$common/file_paths.cpp" \
  -L "$build/bin" -lcoredll -Wl,-rpath,"$build/bin" \
  -o "$work/unit_window_fuzz"

# The device: the server folder with one test driver in each subfolder.
device=$work/device
zym="$device/Program Files/Quorvel/Zym"
rm -rf "$device"
mkdir -p "$device/Windows" "$zym/Synth" "$zym/Single" "$zym/Strips"
cp "$build/bin/test_plain_synth.dll" "$zym/Synth/"
cp "$build/bin/test_single_braille.dll" "$zym/Single/"
cp "$build/bin/test_strip_braille.dll" "$zym/Strips/"
export ZYM_FUZZ_DEVICE_ROOT=$device

# Seeds: a zero-terminated append, an index request, a strip query and a forged offset.
seed() { printf '%b' "$2" > "$work/corpus/$1"; }
seed append "\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x00H\x00i\x00\x00\x00"
seed index "\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
seed strip "\x06\x00\x00\x00\x00\x00\x1d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
seed forged "\x00\x01\x05\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"

# Guarded sections of the host install their own fault handler; the sanitizer leaves it.
# A small quarantine keeps the allocator within the address range the sanitizer knows under
# qemu, whose 32-bit stack sits low.
export ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=8
runner=()
"$work/unit_window_fuzz" -runs=0 >/dev/null 2>&1 || runner=(qemu-i386)
# Under qemu the fuzzer cannot list folders, so the seeds and the inputs kept from earlier
# runs are named one by one; the entropic schedule stops on a floating-point trap there.
seeds=$(printf '%s,' "$work"/corpus/*)
cd "$work/findings"
"${runner[@]}" "$work/unit_window_fuzz" -max_total_time="$seconds" -max_len=4096 \
  -timeout=20 -rss_limit_mb=2048 -entropic=0 -print_final_stats=1 \
  -seed_inputs="${seeds%,}" "$work/corpus"
