#!/usr/bin/env bash
# Fuzzes the readers of tagged settings files, or the character tables, with libFuzzer for a
# bounded time.
#   tools/fuzz_settings_files.sh [seconds] [tagged_files|char_tables]   (default 120, tagged_files)
# The host library is built as usual (g++); the readers and the fuzz target are compiled by
# clang, 32-bit, with the fuzzer and AddressSanitizer, and linked against the host library.
# Not part of the CMake build or of the test run. Exits non-zero when the fuzzer finds a
# crash or a sanitizer report; the input that caused it is left in the work folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
target=${2:-tagged_files}
build=${PHONE_FUZZ_BUILD:-$root/build/fuzz}
case $target in
  tagged_files) work=$build/settings_files ;;
  char_tables) work=$build/char_tables ;;
  *) echo "unknown fuzz target: $target (tagged_files or char_tables)" >&2; exit 2 ;;
esac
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
fuzz_compile() {
  clang++ -m32 -std=c++20 -g -O1 -fsanitize=fuzzer,address -fno-omit-frame-pointer \
    -Wall -Wextra -I "$root/Host/include" -I "$base" "$@" \
    -L "$build/bin" -lcoredll -Wl,-rpath,"$build/bin"
}

# Seeds: small well-formed files of each kind of item.
seed() { printf "$2" > "$work/corpus/$1"; }

build_tagged_files() {
  fuzz_compile "$base/fuzz/tagged_file_reader_fuzz.cpp" \
    "$base/tagged_file_read.cpp" "$base/tagged_file_values.cpp" "$base/tagged_file_fields.cpp" \
    "$base/tagged_file_dump.cpp" "$base/tagged_file_write.cpp" \
    "$base/heap_strings.cpp" "$base/string32.cpp" \
    -o "$work/fuzz_target"
  seed empty 'UCP!'
  seed record 'UCP!\x2d\x00\x82\x05\x04\x01\x00\x00\x00\x01\x05\xc0\x04\x00a\x00b\x00\x03\x05\xc3\x00\x00'
  seed strings 'ATL!\x02\x00\x03\x05\xc1\x02\x00hi\x04\x05\xc5\x04\x00\x00\x00\x01\x00\x06\x05\xc4\x03\x00\x01\x02\x03\x00\x00'
  seed nested 'VRB!\x32\x00\x84\x03\x01\x00\x02\x00\xe5\x07\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00'
  seed tolerance 'UCP!\x2c\x00\x21\x07\x02\x34\x12\xe5\x07\x04\x78\x56\x34\x12\xcf\x07\xd0\x01\x00\x09\x00\x00'
}

# The seed is a table made by the table writer, which the target writes on its first start.
build_char_tables() {
  local speech=$root/Mobile/Sayro/speech common=$root/Mobile/common
  fuzz_compile -I "$speech" -I "$speech/table_writer" -I "$common" \
    "$speech/fuzz/char_table_fuzz.cpp" "$speech/char_table.cpp" "$speech/char_classes.cpp" \
    "$speech/char_table_layout.cpp" "$speech/table_writer/char_table_writer.cpp" \
    "$base/heap_strings.cpp" "$common/ini_profile.cpp" "$common/ini_lines.cpp" \
    -o "$work/fuzz_target"
  seed empty ''
  seed header '\x16\x00\x00\x00\x10\x00\x00\x00'
  CHAR_TABLE_FUZZ_SEED="$work/corpus/written" "$work/fuzz_target" -runs=0 >/dev/null 2>&1 ||
    CHAR_TABLE_FUZZ_SEED="$work/corpus/written" qemu-i386 "$work/fuzz_target" -runs=0 >/dev/null 2>&1
}

# Guarded sections of the host install their own fault handler; the sanitizer leaves it.
# A small quarantine keeps the allocator within the address range the sanitizer knows under
# qemu, whose 32-bit stack sits low.
export ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=8
build_$target

runner=()
"$work/fuzz_target" -runs=0 >/dev/null 2>&1 || runner=(qemu-i386)
# Under qemu the fuzzer cannot list folders, so the seeds and the inputs kept from earlier
# runs are named one by one; the entropic schedule stops on a floating-point trap there.
seeds=$(printf '%s,' "$work"/corpus/*)
cd "$work/findings"
"${runner[@]}" "$work/fuzz_target" -max_total_time="$seconds" -max_len=4096 \
  -timeout=20 -rss_limit_mb=2048 -entropic=0 -print_final_stats=1 \
  -seed_inputs="${seeds%,}" "$work/corpus"
