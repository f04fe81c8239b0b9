#!/usr/bin/env bash
# Fuzzes the readers of tagged settings files with libFuzzer for a bounded time.
#   tools/fuzz_settings_files.sh [seconds]     (default 120)
# The host library is built as usual (g++); the readers and the fuzz target are compiled by
# clang, 32-bit, with the fuzzer and AddressSanitizer, and linked against the host library.
# Not part of the CMake build or of the test run. Exits non-zero when the fuzzer finds a
# crash or a sanitizer report; the input that caused it is left in the work folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
build=${PHONE_FUZZ_BUILD:-$root/build/fuzz}
work=$build/settings_files
jobs=$(nproc)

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

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPHONE_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$build" -j "$jobs" --target coredll

base=$root/Mobile/qvl_sit/base
mkdir -p "$work/corpus" "$work/findings"
clang++ -m32 -std=c++20 -g -O1 -fsanitize=fuzzer,address -fno-omit-frame-pointer \
  -Wall -Wextra -I "$root/Host/include" -I "$base" \
  "$base/fuzz/tagged_file_reader_fuzz.cpp" \
  "$base/tagged_file_read.cpp" "$base/tagged_file_values.cpp" "$base/tagged_file_fields.cpp" \
  "$base/tagged_file_dump.cpp" "$base/tagged_file_write.cpp" \
  "$base/heap_strings.cpp" "$base/string32.cpp" \
  -L "$build/bin" -lcoredll -Wl,-rpath,"$build/bin" \
  -o "$work/tagged_file_reader_fuzz"

# Seeds: small well-formed files of each kind of item.
seed() { printf "$2" > "$work/corpus/$1"; }
seed empty 'UCP!'
seed record 'UCP!\x2d\x00\x82\x05\x04\x01\x00\x00\x00\x01\x05\xc0\x04\x00a\x00b\x00\x03\x05\xc3\x00\x00'
seed strings 'ATL!\x02\x00\x03\x05\xc1\x02\x00hi\x04\x05\xc5\x04\x00\x00\x00\x01\x00\x06\x05\xc4\x03\x00\x01\x02\x03\x00\x00'
seed nested 'VRB!\x32\x00\x84\x03\x01\x00\x02\x00\xe5\x07\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00'
seed tolerance 'UCP!\x2c\x00\x21\x07\x02\x34\x12\xe5\x07\x04\x78\x56\x34\x12\xcf\x07\xd0\x01\x00\x09\x00\x00'

# Guarded sections of the host install their own fault handler; the sanitizer leaves it.
# A small quarantine keeps the allocator within the address range the sanitizer knows under
# qemu, whose 32-bit stack sits low.
export ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=8
runner=()
"$work/tagged_file_reader_fuzz" -runs=0 >/dev/null 2>&1 || runner=(qemu-i386)
# Under qemu the fuzzer cannot list folders, so the seeds and the inputs kept from earlier
# runs are named one by one; the entropic schedule stops on a floating-point trap there.
seeds=$(printf '%s,' "$work"/corpus/*)
cd "$work/findings"
"${runner[@]}" "$work/tagged_file_reader_fuzz" -max_total_time="$seconds" -max_len=4096 \
  -timeout=20 -rss_limit_mb=2048 -entropic=0 -print_final_stats=1 \
  -seed_inputs="${seeds%,}" "$work/corpus"
