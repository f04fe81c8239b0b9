#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer for a bounded time.
#   tools/fuzz_readers.sh [seconds] [target ...]     (default 120 seconds, every target)
# Targets:
#   settings_files  the tagged settings and map files (Mobile/qvl_sit/base)
#   registry_text   the registry file read at boot (Host/registry)
#   ini_profile     the profile (INI) reader and writer (Mobile/common)
#   prompt_files    the prompt file loader, 8-bit and UTF-16 (Mobile/qvl_pro_s)
#   prompt_markup   the prompt markup converter (Mobile/qvl_pro_s)
#   hotkey_tables   the hot-key tables the reader publishes to the monitor (Mobile/qvlwinhk)
#   record_pump     drawing records from the interceptor into the model (Mobile/qvl_osm)
#   unit_window     clients' requests to the speech server's unit windows (Zym/Core/Server)
#   char_tables     the reader's character tables Chr%05ld.udt (Mobile/Sayro/speech)
#   ucp_files       the reader's settings files controls.ucp, system.ucp, menu.ucp
#                   (Mobile/Sayro/settings)
#   remote_requests the maintenance link's requests into its receiver (Mobile/qvl_sit/detect)
#   atl_files       the reader's application maps (.atl) (Mobile/Sayro/settings)
#   map_files       the map file reader and writer, with the dump (Mobile/qvl_sit/base)
#   verbosity_files the reader's verbosity scheme files SYS00044.VS001 ... (Mobile/Sayro/speech)
#   api32_requests  requests of outside programs in the reader's shared settings block
#                   (Mobile/Sayro/settings)
#   hotkey_files    the reader's hot-key and keyboard files syv%05d.hk..., kbd%05d.hk...
#                   (Mobile/Sayro/program)
#   page_channel    the page channel's block: requests into the page server's dispatch
#                   (Mobile/PageScout) and reply chunks into the reader's collection
#                   (Mobile/Sayro/device)
# A reader of outside input added later gets its target here: a build_<name> function and its
# name in `targets`.
#
# The host and the libraries a reader links are built as usual (g++); the reader's own sources
# and the fuzz target are compiled by clang, 32-bit, with the fuzzer and AddressSanitizer.
# Not part of the CMake build or of the test run. Targets run two at a time, each for the
# given time; each leaves its log (with the executions made) in its work folder. Exits
# non-zero when a target finds a crash, a sanitizer report or a hang; the input that caused
# it is left in that target's findings folder.
#   PHONE_FUZZ_EMULATOR=1    runs the targets under qemu-i386 even where they could run directly
#   PHONE_FUZZ_BUILD_ONLY=1  builds the targets and runs none
#   PHONE_FUZZ_BUILD=folder  the build folder (build/fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=120
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
if [ "$seconds" -eq 0 ]; then
  echo "give the time each target runs, in seconds (1 or more)" >&2
  exit 2
fi
targets=(settings_files registry_text ini_profile prompt_files prompt_markup hotkey_tables
         record_pump unit_window char_tables ucp_files remote_requests atl_files map_files
         verbosity_files api32_requests hotkey_files page_channel)
chosen=("$@")
[ ${#chosen[@]} -eq 0 ] && chosen=("${targets[@]}")
for target in "${chosen[@]}"; do
  if [[ " ${targets[*]} " != *" $target "* ]]; then
    echo "unknown target '$target'; the targets are: ${targets[*]}" >&2
    exit 2
  fi
done
build=${PHONE_FUZZ_BUILD:-$root/build/fuzz}
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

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
cmake --build "$build" -j "$jobs" --target coredll phone_test_support common common_state \
  qvl_pool_engine qvl_mem qvl_string32 host_display qvlwinhk \
  zym_test_plain_synth_driver zym_test_single_braille_driver zym_test_strip_braille_driver \
  qvl_sit_base qvl_sit_detect qvl_osm

host=$root/Host
mobile=$root/Mobile
base=$mobile/qvl_sit/base
libs=$build/Mobile

# Each build_<target> sets the target's sources (compiled by clang), its include folders, the
# g++-built libraries it links and the longest input.
build_settings_files() {
  sources=("$base/fuzz/tagged_file_reader_fuzz.cpp" "$base/tagged_file_read.cpp"
           "$base/tagged_file_values.cpp" "$base/tagged_file_fields.cpp"
           "$base/tagged_file_dump.cpp" "$base/tagged_file_write.cpp" "$base/heap_strings.cpp"
           "$base/string32.cpp")
  includes=("$base")
  libraries=()
  max_len=4096
}
build_registry_text() {
  sources=("$host/registry/fuzz/registry_text_fuzz.cpp" "$host/registry/names.cpp"
           "$host/registry/key_tree.cpp" "$host/registry/line_reader.cpp"
           "$host/registry/text_reader.cpp" "$host/registry/text_writer.cpp")
  includes=("$host")
  libraries=()
  max_len=4096
}
build_ini_profile() {
  sources=("$mobile/common/fuzz/ini_profile_fuzz.cpp" "$mobile/common/ini_lines.cpp"
           "$mobile/common/ini_profile.cpp" "$mobile/common/ini_profile_write.cpp")
  includes=("$mobile/common" "$host")
  libraries=("$build/Host/testing/libphone_test_support.a")
  max_len=4096
}
build_prompt_files() {
  local folder=$mobile/qvl_pro_s
  sources=("$folder/fuzz/prompt_file_fuzz.cpp")
  for file in prompt_elements markup_parser wide_form prompt_text lead_bytes prompt_labels \
              text_region prompt_store prompt_lines prompt_loader qvl_pro_s_exports; do
    sources+=("$folder/$file.cpp")
  done
  includes=("$folder" "$base" "$host")
  libraries=("$build/Host/testing/libphone_test_support.a" "$libs/qvl_sit/base/libqvl_string32.a")
  max_len=8192
}
build_prompt_markup() {
  build_prompt_files
  sources[0]=$mobile/qvl_pro_s/fuzz/prompt_markup_fuzz.cpp
  libraries=("$libs/qvl_sit/base/libqvl_string32.a")
  max_len=2048
}
build_hotkey_tables() {
  local folder=$mobile/qvlwinhk
  sources=("$folder/fuzz/hotkey_tables_fuzz.cpp")
  for file in hook_state key_classes hook_proc key_state_machine hotkey_tables hotkey_entries \
              hotkey_matching key_report foreground_situation keypress_release winhook_exports \
              dll_entry; do
    sources+=("$folder/$file.cpp")
  done
  includes=("$folder" "$mobile/include" "$mobile/common")
  libraries=("$libs/common/libcommon.a")
  max_len=4096
}
build_record_pump() {
  local folder=$mobile/qvl_osm
  # The model's objects come from malloc here (fuzz/unpooled_model.cpp), where the sanitizer
  # sees their overruns.
  sources=("$folder/fuzz/record_pump_fuzz.cpp" "$folder/fuzz/unpooled_model.cpp")
  for file in "$folder"/*.cpp; do
    case $(basename "$file") in
      dll_entry.cpp | model_pools.cpp) ;;
      *) sources+=("$file") ;;
    esac
  done
  includes=("$folder" "$mobile/include" "$mobile/common" "$mobile/qvl_mem" "$host")
  libraries=("$build/Host/testing/libphone_test_support.a" "$libs/common/libcommon_state.a"
             "$libs/common/libcommon.a" "$libs/qvl_mem/libqvl_pool_engine.a" -l:qvl_mem.dll)
  max_len=8192
}

build_unit_window() {
  local core=$root/Zym/Core
  sources=("$core/Server/fuzz/unit_window_fuzz.cpp")
  for file in server_list server_core driver unit unit_requests braille_emulation braille_keys; do
    sources+=("$core/Server/$file.cpp")
  done
  sources+=("$core/common_block.cpp" "$core/debug_print.cpp" "$mobile/common/ini_profile.cpp"
            "$mobile/common/ini_lines.cpp" "$mobile/common/file_paths.cpp")
  includes=("$core" "$core/Server" "$mobile/common")
  libraries=()
  max_len=4096
  # The requests reach test drivers laid out in a server folder of the target's own.
  local device=$build/unit_window/device
  local zym="$device/Program Files/Quorvel/Zym"
  rm -rf "$device"
  mkdir -p "$device/Windows" "$zym/Synth" "$zym/Single" "$zym/Strips"
  cp "$build/bin/test_plain_synth.dll" "$zym/Synth/"
  cp "$build/bin/test_single_braille.dll" "$zym/Single/"
  cp "$build/bin/test_strip_braille.dll" "$zym/Strips/"
  export ZYM_FUZZ_DEVICE_ROOT=$device
}

build_remote_requests() {
  local detect=$mobile/qvl_sit/detect
  sources=("$detect/fuzz/remote_requests_fuzz.cpp")
  for file in remote_server remote_commands remote_files remote_transfer; do
    sources+=("$detect/$file.cpp")
  done
  includes=("$detect" "$base" "$mobile/include" "$mobile/qvlwinhk" "$host")
  libraries=("$build/Host/testing/libphone_test_support.a"
             "$build/Host/testing/libphone_build_paths.a")
  max_len=8192
}

build_char_tables() {
  local speech=$mobile/Sayro/speech
  sources=("$speech/fuzz/char_table_fuzz.cpp" "$speech/char_table.cpp" "$speech/char_classes.cpp"
           "$speech/char_table_layout.cpp" "$speech/table_writer/char_table_writer.cpp"
           "$base/heap_strings.cpp" "$mobile/common/ini_profile.cpp" "$mobile/common/ini_lines.cpp")
  includes=("$speech" "$speech/table_writer" "$mobile/common" "$base")
  libraries=()
  max_len=8192
}

# The settings reader's own files are compiled by clang; the rest of the reader, built by
# g++, comes from its static libraries and the deliverables it imports. New and delete go to
# the shared heap, as in the program, since the library releases what the reader makes.
build_ucp_files() {
  local settings=$mobile/Sayro/settings
  cmake --build "$build" -j "$jobs" --target Sayro_settings Sayro_speech Sayro_reader_core \
    Sayro_device Sayro_char_table_layout qvl_sit_base qvl_sit_detect common_reader_pools \
    zym_protocol qvl_sit qvl_osm qvl_pro_s Zym32 >/dev/null
  sources=("$settings/fuzz/settings_file_fuzz.cpp" "$settings/ucp_read.cpp"
           "$settings/ucp_read_fields.cpp" "$mobile/qvl_mem/global_allocation.cpp")
  includes=("$settings" "$base" "$mobile/qvl_sit" "$mobile/qvl_sit/detect" "$mobile/include"
            "$mobile/qvlwinhk" "$mobile/qvl_mem" "$mobile/common" "$mobile/qvl_osm"
            "$mobile/Sayro/speech" "$mobile/qvl_pro_s" "$mobile/Sayro/program" "$mobile/Sayro/device"
            "$root/Zym/Core/Zym32" "$root/Zym/Core" "$host/include")
  libraries=(-Wl,--start-group "$libs/Sayro/settings/libSayro_settings.a"
             "$libs/Sayro/speech/libSayro_speech.a" "$libs/Sayro/program/libSayro_reader_core.a"
             "$libs/Sayro/device/libSayro_device.a"
             "$libs/Sayro/speech/libSayro_char_table_layout.a"
             "$libs/qvl_sit/base/libqvl_sit_base.a" "$libs/qvl_sit/detect/libqvl_sit_detect.a"
             "$libs/common/libcommon_state.a" "$libs/common/libcommon.a"
             "$libs/qvl_sit/base/libqvl_string32.a" "$libs/common/libcommon_reader_pools.a"
             "$libs/qvl_mem/libqvl_pool_engine.a" "$build/Zym/Core/libzym_protocol.a"
             -Wl,--end-group -l:qvl_sit.dll -l:qvl_osm.dll -l:qvl_mem.dll -l:qvlwinhk.dll
             -l:qvl_pro_s.dll -l:Zym32.dll -ldl)
  max_len=8192
}

# The map reader's own files are compiled by clang, the rest comes as for ucp_files.
build_atl_files() {
  build_ucp_files
  local settings=$mobile/Sayro/settings
  sources=("$settings/fuzz/atl_file_fuzz.cpp" "$settings/output_atlas_read.cpp"
           "$settings/output_atlas_read_fields.cpp" "$settings/output_atlas_corrections.cpp"
           "$settings/output_atlas_file.cpp" "$settings/output_map.cpp"
           "$settings/settings_dump.cpp" "$mobile/qvl_mem/global_allocation.cpp")
}

# The map reader's own sources are instrumented; the rest of the foundation library and of
# detection (rules, filters, actions, window kinds) comes from the g++-built libraries, whose
# members holding the same functions are then never taken.
build_map_files() {
  sources=("$base/fuzz/map_file_fuzz.cpp")
  for file in map_file_read map_file_sections map_file_fields map_pattern_sections \
              map_window_rules map_completion map_file_defaults map_file_write map_file_dump \
              dac_fields tagged_file_read tagged_file_values tagged_file_fields tagged_file_dump; do
    sources+=("$base/$file.cpp")
  done
  includes=("$base" "$mobile/qvl_sit/detect" "$mobile/qvlwinhk" "$mobile/include" "$mobile/common"
            "$mobile/qvl_mem" "$host")
  libraries=(-Wl,--start-group "$libs/qvl_sit/base/libqvl_sit_base.a"
             "$libs/qvl_sit/detect/libqvl_sit_detect.a" -Wl,--end-group
             "$build/Host/testing/libphone_test_support.a" "$build/Host/testing/libphone_build_paths.a"
             "$libs/common/libcommon_state.a" "$libs/common/libcommon.a"
             "$libs/qvl_mem/libqvl_pool_engine.a" "$libs/qvl_sit/base/libqvl_string32.a" -l:qvl_osm.dll -l:qvlwinhk.dll -l:qvl_mem.dll)
  max_len=8192
}

# A map written by the library's writer, and two small hand-made ones.
seed_map_files() {
  seed map_files bare 'ATL!\xbb\x06\x04\x02\x00\x00\x00\x2b\x00\x00\x00'
  seed map_files filter 'ATL!\xbb\x06\x04\x02\x00\x00\x00\x2b\x00\x35\x07\x04\x0a\x00\x00\x00\x0f\x00\xfb\x04\x04\x04\x00\x00\x00\xfe\x04\xc0\x02\x00\x41\x00\x9f\x06\xc4\x05\x00\x01\x02\x03\x04\x05\x00\x00\x11\x00\x1e\x00\x52\x06\x04\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed map_files graphic 'ATL!\x27\x00\x4e\x04\x04\x24\x00\x00\x00\x1d\x00\x60\x06\x04\x01\x00\x00\x00\x00\x00\x00\x00\x01'
  MAP_FILE_FUZZ_SEED="$build/map_files/corpus/written" "${runner[@]}" "$build/map_files/map_files_fuzz" \
    -runs=0 >/dev/null 2>&1 || true
}

# The scheme file reader and writer are compiled by clang; the rest of the reader as for the
# settings files.
build_verbosity_files() {
  build_ucp_files
  local speech=$mobile/Sayro/speech
  sources=("$speech/fuzz/verbosity_file_fuzz.cpp" "$speech/verbosity_files.cpp"
           "$mobile/qvl_mem/global_allocation.cpp")
  includes+=("$mobile/Sayro/settings/fuzz")
  max_len=8192
}

# The hot-key file reader and writer, with the key names, are compiled by clang; the rest of
# the reader as for the settings files.
build_hotkey_files() {
  build_ucp_files
  local program=$mobile/Sayro/program
  sources=("$program/fuzz/hotkey_file_fuzz.cpp" "$program/hotkey_files.cpp" "$program/hotkey_bindings.cpp"
           "$program/key_names.cpp" "$mobile/qvl_mem/global_allocation.cpp")
  includes+=("$mobile/Sayro/settings/fuzz")
  max_len=4096
}

# A user file with a binding and the custom modifier (dump on), an older record, and a
# keyboard file whose key-name block is short.
seed_hotkey_files() {
  seed hotkey_files user '\x02UCP!\x28\x00\xdd\x04\x04\xff\xff\x00\x00\xd7\x06\x08\x51\x03\x00\x00\x80\x6d\x00\x00\x4b\x07\x01\x3a\x00\x00'
  seed hotkey_files old '\x01UCP!\x28\x00\xaa\x04\x08\x51\x03\x00\x00\x90\x07\x00\x00\x00\x00'
  seed hotkey_files keyboard '\x00UCP!\x38\x00\x39\x0a\xc4\x04\x00abcd\x00\x00'
}

# Both ends of the page channel, compiled whole by clang; the host only is g++-built.
build_page_channel() {
  local server=$mobile/PageScout
  sources=("$server/fuzz/page_channel_fuzz.cpp" "$server/page_lock.cpp" "$server/page_server.cpp"
           "$server/page_clients.cpp" "$server/page_handlers.cpp"
           "$mobile/Sayro/device/page_client.cpp")
  includes=("$server" "$mobile/Sayro/device" "$mobile/include" "$mobile/qvl_mem")
  libraries=()
  max_len=4096
}

# A status request, a registration with its window, and a reply of two chunks.
seed_page_channel() {
  local corpus=$build/page_channel/corpus
  seed page_channel status '\x02\x00\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x1a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed page_channel register '\x02\x00\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x0b\x00\x00\x00\x04\x00\x00\x00\x04\x00\x00\x00\x34\x12\x00\x00'
  { printf '\x01\x00\x01\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x09\x00\x00\x00\xe9\x03\x00\x00\xe8\x03\x00\x00'
    head -c 1000 /dev/zero | tr '\0' 'a'
    printf '\x00\x01\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00\x09\x00\x00\x00\xe9\x03\x00\x00\x01\x00\x00\x00z'
  } > "$corpus/two_chunks"
}

compile_target() {
  local target=$1 work=$build/$1
  "build_$target"
  mkdir -p "$work/corpus" "$work/findings" "$work/objects"
  local flags=(-m32 -std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer
               -Wall -Wextra -I "$host/include")
  for folder in "${includes[@]}"; do flags+=(-I "$folder"); done
  local objects=()
  for source in "${sources[@]}"; do
    local object=$work/objects/$(basename "${source%.cpp}").o
    clang++ "${flags[@]}" -c "$source" -o "$object"
    objects+=("$object")
  done
  clang++ -m32 -fsanitize=fuzzer,address "${objects[@]}" "${libraries[@]}" \
    -L "$build/bin" -lcoredll -Wl,-rpath,"$build/bin" -o "$work/${target}_fuzz"
}

# Seeds of the targets whose seeds are text or a few bytes; the others write their own.
seed() { printf "$3" > "$build/$1/corpus/$2"; }
seed_settings_files() {
  seed settings_files empty 'UCP!'
  seed settings_files record 'UCP!\x2d\x00\x82\x05\x04\x01\x00\x00\x00\x01\x05\xc0\x04\x00a\x00b\x00\x03\x05\xc3\x00\x00'
  seed settings_files strings 'ATL!\x02\x00\x03\x05\xc1\x02\x00hi\x04\x05\xc5\x04\x00\x00\x00\x01\x00\x06\x05\xc4\x03\x00\x01\x02\x03\x00\x00'
  seed settings_files nested 'VRB!\x32\x00\x84\x03\x01\x00\x02\x00\xe5\x07\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00'
  seed settings_files tolerance 'UCP!\x2c\x00\x21\x07\x02\x34\x12\xe5\x07\x04\x78\x56\x34\x12\xcf\x07\xd0\x01\x00\x09\x00\x00'
}
seed_registry_text() {
  cp "$root/data/registry.txt" "$build/registry_text/corpus/installed"
  seed registry_text types '[HKEY_LOCAL_MACHINE\\Software\\Quorvel]\n"S"="a \\"b\\" \\\\c \\u0001"\n"D"=dword:0000001f\n"B"=hex:01,02,ff\n"M"=multi_sz:"one","two"\n"E"=expand_sz:"%%x%%"\n"N"=hex(7):00,00\n@="default"\n'
  seed registry_text names '[HKEY_CURRENT_USER\\"quoted name"\\Ünï]\n; comment\n\n[HKEY_CLASSES_ROOT\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p]\n'
}
seed_ini_profile() {
  seed ini_profile plain '[Speech]\r\nRate=50\r\nVoice="Anna"\r\n\r\n[Keys]\r\n; comment\r\nHome=36\r\n'
  seed ini_profile utf16 '\xff\xfe[\x00S\x00]\x00\r\x00\n\x00k\x00=\x00v\x00\r\x00\n\x00'
  seed ini_profile unended '[A]\nkey=1\n[B]\nother=x'
}
seed_prompt_files() {
  seed prompt_files plain 'SYSTEM_BATTERY_PERCENT = Battery\r\nSYSTEM_SIGNAL_STRENGTH =A=first=S=second=B=third\n; comment = x\r\nAREA_TYPE = stem\r\n'
  seed prompt_files markup 'SYSTEM_BATTERY_PERCENT = \x22 quoted [beep] !PAUSE! (auto) \x22\r\nSYSTEM_VOLUME_PERCENT = \x83\x5b\x83\x5c\r\n'
  seed prompt_files utf16 '\xff\xfeS\x00Y\x00S\x00T\x00E\x00M\x00_\x00B\x00A\x00T\x00T\x00E\x00R\x00Y\x00_\x00P\x00E\x00R\x00C\x00E\x00N\x00T\x00 \x00=\x00 \x00G\x00r\x00\xfc\x00[\x00b\x00e\x00e\x00p\x00]\x00\r\x00\n\x00'
}
seed_prompt_markup() {
  seed prompt_markup elements '!PAUSE! word\\! [beep] (auto) !B1234! !LTR! [day_of_week]'
  seed prompt_markup wide '!\x00P\x00A\x00U\x00S\x00E\x00!\x00 \x00[\x00b\x00e\x00e\x00p\x00]\x00\x07\xe0'
  seed prompt_markup double_byte '\x83\x5b\x83\x5c!PRODUCTNAME!'
}

seed_unit_window() {
  seed unit_window append '\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x00H\x00i\x00\x00\x00'
  seed unit_window index '\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed unit_window strip '\x06\x00\x00\x00\x00\x00\x1d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed unit_window forged '\x00\x01\x05\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
}

# A valid table, written by the table writer inside the target, besides two small inputs.
# Requests with the link's magic ("QVML"): a version request, a listing with contents and a
# transfer, their path fields padded to 520 bytes.
seed_remote_requests() {
  local corpus=$build/remote_requests/corpus
  local settings='\\\x00S\x00e\x00t\x00t\x00i\x00n\x00g\x00s\x00\\\x00'
  seed remote_requests version 'QVML\x01\x00\x00\x00QVML\x00\x00\x00\x00'
  { printf 'QVML\x05\x00\x00\x00'; printf "$settings*\x00"; head -c 496 /dev/zero; } \
    > "$corpus/listing"
  { printf 'QVML\x06\x00\x00\x00\x00\x00\x00\x00'; printf "${settings}b\x00"; head -c 496 /dev/zero
    head -c 24 /dev/zero; printf '\x20\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00hello'
  } > "$corpus/transfer"
}

seed_char_tables() {
  local work=$build/char_tables
  seed char_tables empty ''
  seed char_tables header '\x16\x00\x00\x00\x10\x00\x00\x00'
  CHAR_TABLE_FUZZ_SEED="$work/corpus/written" "${runner[@]}" "$work/char_tables_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# Files made by the writers inside the target, and a truncated one.
seed_ucp_files() {
  local work=$build/ucp_files
  seed ucp_files cut '\x01UCP!\x2d\x00\x0a\x00\x0d\x00\xae\x04\xc0\x08\x00A\x00'
  SETTINGS_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$work/ucp_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# A map made by the writer inside the target, and one that breaks off inside a record.
seed_atl_files() {
  local work=$build/atl_files
  seed atl_files cut '\x00ATL!\xbb\x06\x04\x01\x00\x00\x00\x2a\x00\x4c\x04\xc0\x02\x00M\x00\x03\x00\xd9\x06\x04\x1e'
  seed atl_files old '\x00ATL!\x2a\x00\xbf\x04\x01\x03\x03\x00\x00\x00\x5f\x04\x04\x09\x40\x00\x00\x00\x00'
  ATL_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$work/atl_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# The request path of the external settings interface, with the reader's libraries as for
# ucp_files.
build_api32_requests() {
  build_ucp_files
  local settings=$mobile/Sayro/settings
  sources=("$settings/fuzz/api32_fuzz.cpp" "$settings/api32.cpp"
           "$mobile/qvl_mem/global_allocation.cpp")
  max_len=256
}

# A get, a set of a limited field, a set of a text and the synthesiser, and a command.
seed_api32_requests() {
  seed api32_requests get '\x07\xd3\x04\x00\x00\x04\x00\x00\x00'
  seed api32_requests set '\x08\xa5\x06\x00\x00\x01\x00\x00\x00\x05'
  seed api32_requests text '\x08\xf9\x04\x00\x00\x10\x00\x00\x00E\x00c\x00i\x00\x00\x00'
  seed api32_requests command '\x09\x40\x03\x00\x00\x00\x00\x00\x00'
  seed api32_requests wide_get '\x07\xf9\x04\x00\x00\x80\x00\x00\x00'
}

# Schemes made by the writer inside the target, and a truncated one.
seed_verbosity_files() {
  local work=$build/verbosity_files
  seed verbosity_files cut '\x00VRB!\x32\x00\x30\x00\x2f\x00\x25\x07\x04\x01\x00\x00\x00\x20\x07\x02\x05'
  VERBOSITY_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$work/verbosity_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

run_target() {
  local target=$1 work=$build/$1
  local executable=$work/${target}_fuzz
  # 32-bit programs run directly where the kernel allows it, else under the emulator;
  # PHONE_FUZZ_EMULATOR=1 runs them under the emulator in any case. The emulator hands out
  # addresses up to 4 GB, where the sanitizer of a 32-bit program knows memory only up to
  # 3 GB; a view mapped above that reads as a wild pointer. The guest is kept below 3 GB.
  local runner=()
  if [ "${PHONE_FUZZ_EMULATOR:-0}" = 1 ] || ! "$executable" -help=1 >/dev/null 2>&1; then
    runner=(qemu-i386 -R 0xc0000000)
  fi
  if declare -F "seed_$target" >/dev/null; then
    "seed_$target"
  else
    PHONE_FUZZ_SEEDS=$work/corpus "${runner[@]}" "$executable"
  fi
  # Under qemu the fuzzer cannot list folders, so the seeds and the inputs kept from earlier
  # runs are named one by one; the entropic schedule stops on a floating-point trap there.
  local seeds
  seeds=$(printf '%s,' "$work"/corpus/*)
  cd "$work/findings"
  "${runner[@]}" "$executable" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
    -rss_limit_mb=2048 -entropic=0 -print_final_stats=1 -seed_inputs="${seeds%,}" \
    "$work/corpus" > "$work/log.txt" 2>&1
}

# Guarded sections of the host install their own fault handler; the sanitizer leaves it.
# A small quarantine keeps the allocator within the address range the sanitizer knows under
# qemu, whose 32-bit stack sits low.
export ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=8

for target in "${chosen[@]}"; do compile_target "$target"; done
# PHONE_FUZZ_BUILD_ONLY=1 stops once the targets are built.
[ "${PHONE_FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

failed=0
running=0
pids=()
names=()
report() {
  local target=$1 status=$2 log=$build/$1/log.txt
  local executions
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ "$status" -eq 0 ]; then
    echo "$target: ${executions:-?} executions in ${seconds} s, nothing found"
  else
    echo "$target: FOUND a fault after ${executions:-?} executions; see $log and $build/$target/findings"
    failed=1
  fi
}
for target in "${chosen[@]}"; do
  if [ "${#pids[@]}" -ge 2 ]; then
    status=0
    wait "${pids[0]}" || status=$?
    report "${names[0]}" "$status"
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
  (build_"$target"; run_target "$target") &
  pids+=($!)
  names+=("$target")
done
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  report "${names[$i]}" "$status"
done
exit $failed
