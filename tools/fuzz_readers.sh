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
#                   (Mobile/Sayro/settings_store)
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
#                   (Mobile/Sayro/page_client)
#   settings_import the import of a file received by the maintenance link: maps, settings,
#                   schemes, hot keys and scripts by their names (Mobile/Sayro/settings)
#   map_folder_scan the maps of the settings and defaults folders loaded at start-up, the
#                   delivered ones over the user's, one default of each kind (Mobile/qvl_sit/base)
#   server_requests clients' attach, detach and configuration requests to the speech server,
#                   with the common block they may write (Zym/Core/Program)
#   html_documents  pages parsed into the browser's documents, serialised and walked through
#                   every element in both object models (Host/html)
#   page_model      pages attached to the page server's document state and built into its
#                   page model in both flavours, every record read (Mobile/PageScout)
#   page_handlers   the page server's command handlers over an attached page of either
#                   flavour, asked by the reader's own client (Mobile/PageScout)
#   scheme_loading  a verbosity scheme loaded at start-up: the defaults folder's file under the
#                   settings folder's, the fallback language, the defaults (Mobile/Sayro/speech)
#   hotkey_loading  the hot keys loaded at start-up: the choice of the user's or the delivered
#                   files, the fallback layout, the older file's conversion, the default keys
#                   and their conflicts (Mobile/Sayro/program)
#   settings_loading the three settings files read into one settings object at start-up
#                   (Mobile/Sayro/settings)
#   structure_stream a snapshot of windows and screen content written as the structure stream
#                   and read back whole (Mobile/qvl_sit/detect)
#   xml_documents   the XML document loader over libxml2, as the home screen reads its scheme
#                   (Host/xml)
#   start_mru       the home screen plug-in's "Start MRU" parser and its kept state's Load
#                   (Homescreen)
#   startup_settings the start-up launcher's settings file StartupSayro.ini (Mobile/StartupSayro)
#   page_reader_model the page reader building its model from the page server's replies over
#                   the real page channel, each element kind (Mobile/Sayro/page_reader)
#   shortcut_files  the shortcut (.lnk) reader and the split of its target (Host/shell)
#   device_lists    the package description package.txt and the platform's start-up list
#                   under HKEY_LOCAL_MACHINE\Init (Host/device)
#   setup_registry  the setup library's registry steps: the string lists it edits, the
#                   start-up entry, the messaging value it keeps (Mobile/SetupJoint)
#   com_texts       class-identifier texts, type libraries in the host's text form (Host/com)
#                   and the helper object's registry scripts (Mobile/PageScout/registrar)
#   home_plugin     the home screen plug-in as the home screen drives it: Initialize with the
#                   scheme's plug-in nodes, Save and Load, the key, paint, reset and timer
#                   events over the "Start MRU" value, the scheme's height (Homescreen)
#   edit_services   the host's editing services: an edit control of each style typed into,
#                   moved through, selected, replaced, undone, asked for lines and positions,
#                   and the clipboard's copy and paste with blocks of any content (Host/gwes)
# A reader of outside input added later gets its target here: a build_<name> function and its
# name in `targets`.
#
# The host and the libraries a reader links are built as usual (g++); the reader's own sources
# and the fuzz target are compiled by clang, 32-bit, with the fuzzer and AddressSanitizer.
# Not part of the CMake build or of the test run; CI builds every target (.ci/run) and runs
# none. The clang compiles go through ccache. Targets run PHONE_FUZZ_PARALLEL at a time (two
# by default), each for the given time; each leaves its log (with the executions made) in its
# work folder. Exits
# non-zero when a target finds a crash, a sanitizer report or a hang; the input that caused
# it is left in that target's findings folder.
# Each run is bounded from outside: a target still running two minutes after its time is
# reported as hung. Under the emulator a small preload
# (tools/emulator_support/sanitizer_address_space.c) keeps the sanitizer's allocator inside
# the memory it knows.
#   PHONE_FUZZ_EMULATOR=1    runs the targets under qemu-i386 even where they could run directly
#   PHONE_FUZZ_PARALLEL=n    runs n targets at a time (2)
#   PHONE_FUZZ_BUILD_ONLY=1  builds the targets and runs none
#   PHONE_FUZZ_JOBS=n        compiles n files at a time (the cores, at most 4)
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
         verbosity_files api32_requests hotkey_files settings_import map_folder_scan
         server_requests page_channel html_documents page_model scheme_loading hotkey_loading
         settings_loading structure_stream xml_documents start_mru startup_settings page_handlers
         home_plugin page_reader_model shortcut_files device_lists setup_registry com_texts
         edit_services)
chosen=("$@")
[ ${#chosen[@]} -eq 0 ] && chosen=("${targets[@]}")
for target in "${chosen[@]}"; do
  if [[ " ${targets[*]} " != *" $target "* ]]; then
    echo "unknown target '$target'; the targets are: ${targets[*]}" >&2
    exit 2
  fi
done
build=${PHONE_FUZZ_BUILD:-$root/build/fuzz}
jobs=${PHONE_FUZZ_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}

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
cmake --build "$build" -j "$jobs" --target coredll phone_test_support phone_build_paths common common_state \
  qvl_pool_engine qvl_mem qvl_string32 host_display qvlwinhk \
  zym_test_plain_synth_driver zym_test_single_braille_driver zym_test_strip_braille_driver \
  qvl_sit_base qvl_sit_detect qvl_osm install_data

host=$root/Host
mobile=$root/Mobile
base=$mobile/qvl_sit/base
libs=$build/Mobile
# The device-root fixture of the tests and the build folders it names.
test_support=("$build/Host/testing/libphone_test_support.a" "$build/Host/testing/libphone_build_paths.a")
fuzz=$root/tools/fuzz
# The reader's core, in its folders under Mobile/Sayro: its files are found by name in them,
# its headers in each of them, its library wherever the build put it. These are the only places
# that name the core's folders.
reader_core=()
for folder in program situation operations actions keyboard_links cursors navigation key_modes reader_links \
  reader_windows; do
  reader_core+=("$mobile/Sayro/$folder")
done
core_file() { find "${reader_core[@]}" -name "$1" -not -path '*/tests/*' | head -n 1; }
core_include_folders() { printf '%s\n' "${reader_core[@]}"; }
core_library() { find "$libs/Sayro" -name libSayro_reader_core.a | head -n 1; }
# Every object from malloc, in the targets of the reader and of the libraries on the shared heap.
unpooled_allocation=("$fuzz/malloc_allocation.cpp" "$fuzz/unpooled_reader_pools.cpp")
# The tagged file reader that every settings, map, scheme and hot-key file goes through,
# instrumented in each target that reads such files.
tagged_reader=("$base/tagged_file_read.cpp" "$base/tagged_file_values.cpp"
               "$base/tagged_file_fields.cpp" "$base/tagged_file_dump.cpp")
# The fuzz compiler goes through the compiler cache, as the build does.
cxx=(clang++)
command -v ccache >/dev/null && cxx=(ccache clang++)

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
  libraries=("${test_support[@]}")
  max_len=4096
}
build_prompt_files() {
  local folder=$mobile/qvl_pro_s
  sources=("$folder/fuzz/prompt_file_fuzz.cpp")
  for file in prompt_elements markup_parser wide_form prompt_text lead_bytes prompt_labels \
              text_region prompt_store prompt_lines prompt_label_matching prompt_loader \
              qvl_pro_s_exports; do
    sources+=("$folder/$file.cpp")
  done
  includes=("$folder" "$base" "$host")
  libraries=("${test_support[@]}" "$libs/qvl_sit/base/libqvl_string32.a")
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
  sources=("$folder/fuzz/record_pump_fuzz.cpp" "$folder/fuzz/unpooled_model.cpp"
           "$fuzz/malloc_allocation.cpp")
  for file in "$folder"/*.cpp; do
    case $(basename "$file") in
      dll_entry.cpp | model_pools.cpp) ;;
      *) sources+=("$file") ;;
    esac
  done
  includes=("$folder" "$mobile/include" "$mobile/common" "$mobile/qvl_mem" "$host")
  libraries=("${test_support[@]}" "$libs/common/libcommon_state.a"
             "$libs/common/libcommon.a" "$libs/qvl_mem/libqvl_pool_engine.a" -l:qvl_mem.dll)
  max_len=8192
}

build_unit_window() {
  local core=$root/Zym/Core
  sources=("$core/Server/fuzz/unit_window_fuzz.cpp")
  for file in server_list server_core server_clients driver unit unit_requests braille_emulation braille_keys; do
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

# The speech server's window requests: the program's client and window files are
# instrumented, the rest of the server comes from its g++-built libraries.
build_server_requests() {
  local core=$root/Zym/Core
  cmake --build "$build" -j "$jobs" --target zym_program zym_server zym_protocol >/dev/null
  sources=("$core/Program/fuzz/server_requests_fuzz.cpp" "$core/Program/clients.cpp"
           "$core/Program/server_window.cpp" "$core/common_block.cpp")
  includes=("$core/Program" "$core" "$core/Server" "$mobile/common" "$host")
  libraries=(-Wl,--start-group "$build/Zym/Core/Program/libzym_program.a"
             "$build/Zym/Core/Server/libzym_server.a" "$build/Zym/Core/libzym_protocol.a"
             "$libs/common/libcommon.a" -Wl,--end-group "${test_support[@]}")
  max_len=4096
}

# An attach, a detach of it, a forged list head and a walk over it, a configuration request.
seed_server_requests() {
  seed server_requests attach '\x01\x02\x00\x00\x00\x00'
  seed server_requests forged '\x01\x00\x00\x3c\x04\x01\x00\x00\x00\x00\x04\x05\x06\x00'
  seed server_requests config '\x03\x05\x01\x00\x00\x00\x03\x02\x00\x00\x00\x00'
}

build_remote_requests() {
  local detect=$mobile/qvl_sit/detect
  sources=("$detect/fuzz/remote_requests_fuzz.cpp")
  for file in remote_server remote_commands remote_files remote_transfer; do
    sources+=("$detect/$file.cpp")
  done
  includes=("$detect" "$base" "$mobile/include" "$mobile/qvlwinhk" "$host")
  libraries=("${test_support[@]}")
  max_len=8192
}

build_char_tables() {
  local speech=$mobile/Sayro/speech
  sources=("$speech/fuzz/char_table_fuzz.cpp" "$speech/char_table.cpp" "$speech/char_classes.cpp"
           "$speech/char_table_layout.cpp" "$speech/table_writer/char_table_writer.cpp"
           "$base/heap_strings.cpp" "$mobile/common/ini_profile.cpp" "$mobile/common/ini_lines.cpp")
  includes=("$speech" "$speech/table_writer" "$mobile/common" "$base" "$mobile/qvl_mem")
  libraries=()
  max_len=8192
}

# The settings reader's own files and the tagged file reader are compiled by clang; the rest of
# the reader, built by g++, comes from its static libraries and the deliverables it imports.
# New, delete, the shared heap and the reader's pools all go to malloc, here and in the
# libraries, which release what the reader makes.
build_ucp_files() {
  local settings=$mobile/Sayro/settings store=$mobile/Sayro/settings_store
  cmake --build "$build" -j "$jobs" --target Sayro_settings Sayro_settings_store Sayro_speech \
    Sayro_reader_core \
    Sayro_reader_links Sayro_reader_windows Sayro_char_table_layout qvl_sit_base qvl_sit_detect common_reader_pools \
    zym_protocol qvl_sit qvl_osm qvl_pro_s Zym32 Sayro_page_client Qvlwminst_routines >/dev/null
  sources=("$settings/fuzz/settings_file_fuzz.cpp" "$store/ucp_read.cpp"
           "$store/ucp_read_fields.cpp" "${tagged_reader[@]}" "${unpooled_allocation[@]}")
  includes=("$settings" "$store" "$store/fuzz" "$base" "$mobile/qvl_sit" "$mobile/qvl_sit/detect" "$mobile/include"
            "$mobile/qvlwinhk" "$mobile/qvl_mem" "$mobile/common" "$mobile/qvl_osm"
            "$mobile/Sayro/speech" "$mobile/qvl_pro_s" "$mobile/Sayro/reader_links"
            "$mobile/Sayro/reader_windows" "$mobile/Sayro/page_client"
            "$root/Zym/Core/Zym32" "$root/Zym/Core" "$host/include")
  mapfile -t -O "${#includes[@]}" includes < <(core_include_folders)
  libraries=(-Wl,--start-group "$libs/Sayro/settings/libSayro_settings.a"
             "$libs/Sayro/speech/libSayro_speech.a"
             "$libs/Sayro/settings_store/libSayro_settings_store.a" "$(core_library)"
             "$libs/Sayro/reader_links/libSayro_reader_links.a"
             "$libs/Sayro/reader_windows/libSayro_reader_windows.a"
             "$libs/Sayro/speech/libSayro_char_table_layout.a"
             "$libs/qvl_sit/base/libqvl_sit_base.a" "$libs/qvl_sit/detect/libqvl_sit_detect.a"
             "$libs/common/libcommon_state.a" "$libs/common/libcommon.a"
             "$libs/qvl_sit/base/libqvl_string32.a" "$libs/common/libcommon_reader_pools.a"
             "$libs/qvl_mem/libqvl_pool_engine.a" "$build/Zym/Core/libzym_protocol.a"
             "$libs/Sayro/page_client/libSayro_page_client.a" "$libs/Qvlwminst/libQvlwminst_routines.a"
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
           "$mobile/Sayro/settings_store/settings_dump.cpp" "${tagged_reader[@]}"
           "${unpooled_allocation[@]}")
}

# The map reader's own sources are instrumented; the rest of the foundation library and of
# detection (rules, filters, actions, window kinds) comes from the g++-built libraries, whose
# members holding the same functions are then never taken.
build_map_files() {
  sources=("$base/fuzz/map_file_fuzz.cpp")
  for file in map_file_read map_file_sections map_file_fields map_pattern_sections \
              map_window_rules map_completion map_file_defaults map_file_write map_file_dump \
              dac_fields; do
    sources+=("$base/$file.cpp")
  done
  sources+=("${tagged_reader[@]}" "$fuzz/malloc_allocation.cpp")
  includes=("$base" "$mobile/qvl_sit/detect" "$mobile/qvlwinhk" "$mobile/include" "$mobile/common"
            "$mobile/qvl_mem" "$host")
  libraries=(-Wl,--start-group "$libs/qvl_sit/base/libqvl_sit_base.a"
             "$libs/qvl_sit/detect/libqvl_sit_detect.a" -Wl,--end-group
             "${test_support[@]}"
             "$libs/common/libcommon_state.a" "$libs/common/libcommon.a"
             "$libs/qvl_mem/libqvl_pool_engine.a" "$libs/qvl_sit/base/libqvl_string32.a" -l:qvl_osm.dll -l:qvlwinhk.dll -l:qvl_mem.dll)
  max_len=8192
}

# The map folder scan at start-up, with the map reader and the scan instrumented; the rest as
# for map_files.
build_map_folder_scan() {
  build_map_files
  sources[0]=$base/fuzz/map_folder_scan_fuzz.cpp
  sources+=("$base/map_list_load.cpp" "$base/map_folder_scan.cpp")
  max_len=65536
}

# The structure stream's writer, instrumented; the situation, window records and model come
# from the g++-built libraries, the screen from the host's display driver.
build_structure_stream() {
  local detect=$mobile/qvl_sit/detect
  cmake --build "$build" -j "$jobs" --target Qvlwminst_routines host_display >/dev/null
  sources=("$detect/fuzz/structure_stream_fuzz.cpp" "$detect/structure_stream.cpp"
           "$detect/structure_stream_records.cpp" "$detect/structure_stream_image.cpp"
           "$fuzz/malloc_allocation.cpp")
  includes=("$detect" "$base" "$mobile/qvl_osm" "$mobile/qvlwinhk" "$mobile/include"
            "$mobile/common" "$mobile/qvl_mem" "$host")
  libraries=(-Wl,--start-group "$libs/qvl_sit/detect/libqvl_sit_detect.a"
             "$libs/qvl_sit/base/libqvl_sit_base.a" "$libs/Qvlwminst/libQvlwminst_routines.a"
             -Wl,--end-group "${test_support[@]}" "$libs/common/libcommon_state.a"
             "$libs/common/libcommon.a" "$libs/qvl_mem/libqvl_pool_engine.a"
             "$libs/qvl_sit/base/libqvl_string32.a" -l:qvl_osm.dll -l:qvlwinhk.dll -l:qvl_mem.dll)
  max_len=4096
}

# A window tree with texts and regions; a copy with solids, pieces of one image, a caret, two
# styles and characters; a font name.
seed_structure_stream() {
  local window='\x00\x00\x04A\x00b\x00c\x00d\x00\x02O\x00K\x00\x00\x00\x20\x10'
  seed structure_stream windows "\x40\x40${window}${window}\x01\x00\x00\x00\x08\x08\x01\x05\x02\x10\x10"
  seed structure_stream model '\x20\x18\x02\x00\x00\x10\x10\x00\xff\x00\x00\x03\x01\x01\x08\x08\x01\x03\x09\x01\x10\x10\x01\x06\x02\x02\x03\x0c\x55\x00\x00\x00\x00\x01'
  seed structure_stream text '\x20\x18\x07\x00\x05P\x00h\x00o\x00n\x00e\x00\x04\x00\x00\x09\x0c\x0a\x00\x00\x00\x00\x05\x02\x04\x08a\x00\x00\x05\x02\x0c\x08b\x00\x00'
}

# The installed default map in the defaults folder, alone and under a user copy of it.
seed_map_folder_scan() {
  local corpus=$build/map_folder_scan/corpus map=$installed/Defaults/Default\ Application.dtp
  { printf '\x01'; placed 1 "$map"; } > "$corpus/delivered"
  { printf '\x01'; placed 1 "$map"; placed 0 "$map"; } > "$corpus/user_copy"
  seed map_folder_scan empty '\x00'
}

# A scheme's loading: the installed schemes in the defaults folder, under a copy in the
# settings folder, as the fallback language's for a reader in language 49, a Braille scheme,
# and a user scheme (see Mobile/Sayro/speech/fuzz/scheme_loading_fuzz.cpp).
build_scheme_loading() {
  build_ucp_files
  local speech=$mobile/Sayro/speech
  sources=("$speech/fuzz/scheme_loading_fuzz.cpp" "$speech/verbosity_files.cpp"
           "${tagged_reader[@]}" "${unpooled_allocation[@]}")
  max_len=8192
}
seed_scheme_loading() {
  local corpus=$build/scheme_loading/corpus speech=$installed/Defaults/SYS00044.VS001
  { printf '\x00'; placed 1 "$speech"; } > "$corpus/system"
  { printf '\x01'; placed 1 "$installed/Defaults/SYS00044.VS002"; placed 0 "$speech"; } \
    > "$corpus/overlay"
  { printf '\x10'; placed 3 "$speech"; } > "$corpus/fallback"
  { printf '\x08'; placed 1 "$installed/Defaults/SYS00044.VB001"; } > "$corpus/braille"
  { printf '\x04'; placed 0 "$speech"; } > "$corpus/user"
}

# The hot keys' loading: the installed files of layout A set 1 in the defaults folder, under a
# user copy, as the fallback of layout B set 3, and an older single file (see
# Mobile/Sayro/program/fuzz/hotkey_loading_fuzz.cpp).
build_hotkey_loading() {
  build_ucp_files
  sources=("$(core_file hotkey_loading_fuzz.cpp)" "$(core_file hotkey_load.cpp)"
           "$(core_file hotkey_files.cpp)" "$(core_file hotkey_bindings.cpp)"
           "$(core_file key_names.cpp)" "${tagged_reader[@]}" "${unpooled_allocation[@]}")
  max_len=8192
  export HOTKEY_LOADING_FUZZ_LANGUAGE=$installed/Language
}
seed_hotkey_loading() {
  local corpus=$build/hotkey_loading/corpus
  local hotkeys=$installed/Defaults/syv00044.hkA1 keyboard=$installed/Defaults/kbd00044.hkA
  { printf '\x00'; placed 1 "$hotkeys"; placed 3 "$keyboard"; } > "$corpus/defaults"
  { printf '\x00'; placed 1 "$hotkeys"; placed 0 "$hotkeys"; placed 3 "$keyboard"; } \
    > "$corpus/user_copy"
  { printf '\x21'; placed 5 "$hotkeys"; placed 13 "$keyboard"; } > "$corpus/fallback"
  # Layout C set 3 has no default keys: nothing applies, and the older file (old set 2, one
  # binding) is converted.
  seed hotkey_loading older '\xa2\x06\x1a\x00UCP!\x28\x00\xdd\x04\x04\x02\x00\x00\x00\xd7\x06\x08\x51\x03\x00\x00\x80\x6d\x00\x00\x00\x00'
}

# The three settings files read into one object: the installed system and menu files, with
# and without the maintenance dumps (see Mobile/Sayro/settings/fuzz/settings_loading_fuzz.cpp).
build_settings_loading() {
  build_ucp_files
  local settings=$mobile/Sayro/settings store=$mobile/Sayro/settings_store
  sources=("$settings/fuzz/settings_loading_fuzz.cpp" "$settings/settings_load.cpp"
           "$store/ucp_read.cpp" "$store/ucp_read_fields.cpp" "${tagged_reader[@]}"
           "${unpooled_allocation[@]}")
  max_len=8192
}
seed_settings_loading() {
  local corpus=$build/settings_loading/corpus defaults=$installed/Defaults
  { printf '\x00'; placed 1 "$defaults/system.ucp"; placed 2 "$defaults/menu.ucp"; } \
    > "$corpus/installed"
  { printf '\x01'; placed 1 "$defaults/system.ucp"; placed 2 "$defaults/menu.ucp"; } \
    > "$corpus/maintenance"
  { printf '\x00'; placed 0 "$defaults/system.ucp"; } > "$corpus/system_as_controls"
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
           "${tagged_reader[@]}" "${unpooled_allocation[@]}")
  max_len=8192
}

# The hot-key file reader and writer, with the key names, are compiled by clang; the rest of
# the reader as for the settings files.
build_hotkey_files() {
  build_ucp_files
  sources=("$(core_file hotkey_file_fuzz.cpp)" "$(core_file hotkey_files.cpp)"
           "$(core_file hotkey_bindings.cpp)" "$(core_file key_names.cpp)" "${tagged_reader[@]}"
           "${unpooled_allocation[@]}")
  max_len=4096
}

# A user file with a binding and the custom modifier (dump on), an older record, and a
# keyboard file whose key-name block is short.
seed_hotkey_files() {
  seed hotkey_files user '\x02UCP!\x28\x00\xdd\x04\x04\xff\xff\x00\x00\xd7\x06\x08\x51\x03\x00\x00\x80\x6d\x00\x00\x4b\x07\x01\x3a\x00\x00'
  seed hotkey_files old '\x01UCP!\x28\x00\xaa\x04\x08\x51\x03\x00\x00\x90\x07\x00\x00\x00\x00'
  seed hotkey_files keyboard '\x00UCP!\x38\x00\x39\x0a\xc4\x04\x00abcd\x00\x00'
}

# Both ends of the page channel, compiled whole by clang, with the page model that the handlers
# read; the host only is g++-built.
build_page_channel() {
  local server=$mobile/PageScout
  sources=("$server/fuzz/page_channel_fuzz.cpp" "$server/page_lock.cpp" "$server/page_server.cpp"
           "$server/page_clients.cpp" "$server/page_handlers.cpp" "$server/page_process.cpp"
           "$server/spoken_text.cpp"
           "$mobile/Sayro/page_client/page_client.cpp" "$fuzz/malloc_allocation.cpp")
  for file in element_table page_text page_model control_windows document_state walk_common walk_scan \
              mshtml_walk control_labels compact_walk text_style page_structure view_scrolling caret_handlers \
              list_queries \
              block_moves item_moves element_lookups element_queries cursor_moves page_pointer \
              activation_handlers link_activation text_area_caret control_window_click; do
    sources+=("$server/$file.cpp")
  done
  includes=("$server" "$host" "$mobile/Sayro/page_client" "$mobile/include" "$mobile/qvl_mem" "$mobile/common")
  libraries=()
  max_len=4096
}

# The browser's documents, compiled whole by clang, over the 32-bit libxml2, which the host
# loads at the first document (Host/xml/libxml_library.h).
build_html_documents() {
  local folder=$host/html
  sources=("$folder/fuzz/html_documents_fuzz.cpp" "$host/xml/libxml_library.cpp")
  for file in dom_tree html_parsing serialisation form_state layout style_rules object_support shared_members \
              mshtml_collections mshtml_element mshtml_document compact_collections compact_style \
              compact_element compact_document interface_ids document_api; do
    sources+=("$folder/$file.cpp")
  done
  includes=("$host" /usr/include/libxml2)
  libraries=()
  max_len=16384
}
seed_html_documents() {
  seed html_documents page '\x00<html><head><title>T</title></head><body><p id=a>x <b>bold</b> &amp; &nbsp;</p><ul><li>one<li>two</ul><table><tr><td>c</td></tr></table><form><input type=checkbox checked><input type=radio name=g><select size=2><option>o</select><textarea>a\nb</textarea></form><a href=\"/x\">l</a><!-- c --><div style=\"position:absolute;left:-500px;color:red\">d</div><iframe src=f.htm></iframe></body></html>'
  seed html_documents compact '\x03<body><ol start=3><li>a<li>b</ol><img src=i.png alt=\"\" width=9><pre>  p\n q</pre><script>if (a<b) x();</script></body>'
  seed_html_documents_pages
}

# The page model's own sources are instrumented; the documents and windows come from the host.
build_page_model() {
  local server=$mobile/PageScout
  sources=("$server/fuzz/page_model_fuzz.cpp")
  for file in element_table page_text page_model control_windows document_state walk_common walk_scan \
              mshtml_walk control_labels element_lookups compact_walk text_style page_structure; do
    sources+=("$server/$file.cpp")
  done
  includes=("$server" "$host" "$mobile/common")
  libraries=()
  max_len=16384
}
seed_page_model() {
  seed page_model page '\x00<html><head><title>T</title></head><body>loose<p>x <b>bold</b> &amp;nbsp; \x22q\x22</p><ul><li>one<li>two <i>i</i></ul><a name=a href=\"/x\" target=t>l</a><img src=i.png alt=\"\"><img src=j.png alt=J><form><input type=hidden><input type=text><input type=password><input type=checkbox><select size=3><option>o</select><textarea>a\nb</textarea></form><div style=\"position:absolute;left:-50px;top:2px\">off<span>on</span></div><!-- c --><iframe src=f.htm></iframe></body></html>'
  seed page_model compact '\x01<body>t<p style=\"font-size:9pt;font-weight:bold;color:#102030\">s<b>b</b>e</p><input type=text><input type=password><select></select><br>after<script>if (a<b) x();</script></body>'
  seed page_model unreadable_types '\x07<body><ul><li>a<li><input type=text></ul></body>'
  seed_page_model_pages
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

# The page reader's model from the page server's replies: the reader's requests, its model and
# the reply collection of its client are compiled by clang; a page server built by g++ answers
# from the input over the real channel; the rest of the reader comes as for ucp_files.
build_page_reader_model() {
  build_ucp_files
  cmake --build "$build" -j "$jobs" --target Sayro_page_reader Sayro_test_situations PageScout_core \
    Sayro_navigation Sayro_reading_cursor Sayro_key_modes Sayro_dialogs Sayro_drawing \
    Sayro_action_executor Sayro_operations Sayro_reader_situation >/dev/null
  local reader=$mobile/Sayro/page_reader sayro=$libs/Sayro
  sources=("$reader/fuzz/page_reader_model_fuzz.cpp" "$reader/page_reader.cpp" "$reader/page_reader_model.cpp"
           "$reader/page_entities.cpp" "$mobile/Sayro/page_client/page_client.cpp" "${unpooled_allocation[@]}")
  includes+=("$reader" "$mobile/Sayro/situation/tests" "$mobile/Sayro/speech/tests" "$mobile/PageScout"
             "$mobile/qvl_sit/detect" "$host")
  libraries=(-Wl,--start-group "$sayro/page_reader/libSayro_page_reader.a"
             "$sayro/cursors/libSayro_reading_cursor.a" "$sayro/situation/libSayro_test_situations.a"
             "$sayro/situation/libSayro_reader_situation.a" "$sayro/navigation/libSayro_navigation.a"
             "$libs/PageScout/libPageScout_core.a" "$sayro/key_modes/libSayro_key_modes.a"
             "$sayro/dialogs/libSayro_dialogs.a" "$sayro/drawing/libSayro_drawing.a"
             "$sayro/actions/libSayro_action_executor.a" "$sayro/operations/libSayro_operations.a"
             "${libraries[@]:1}" "${test_support[@]}")
  max_len=4096
}

# The command handlers and everything they reach in the page server compiled by clang; the
# reader's client end of the channel too. The documents and windows come from the host.
build_page_handlers() {
  build_page_channel
  sources[0]=$mobile/PageScout/fuzz/page_handlers_fuzz.cpp
  max_len=16384
}

# Pages of the kind the browser opens: the phone's own pages (data/Web) and those of
# tools/fuzz/pages, each also repeated into a page of over 50 KB: "target opening closing"
# writes, for each page and each opening byte, the opening, the page and the closing.
pages=$root/tools/fuzz/pages
web=$root/data/Web
large_page() {  # the page with its body repeated, each copy numbered
  local page=$1 copies=$2
  sed -n '1,/<body\|<BODY/p' "$page"
  for copy in $(seq "$copies"); do
    sed -n '/<body\|<BODY/,/<\/body>\|<\/BODY>/p' "$page" | sed '1d;$d' | sed "s/<p>/<p>$copy. /g; s/<P>/<P>$copy. /g"
  done
  echo '</body></html>'
}
# Copies enough for 52 000 bytes of body, at least 2.
copies_for_large() {
  local body
  body=$(sed -n '/<body\|<BODY/,/<\/body>\|<\/BODY>/p' "$1" | wc -c)
  echo $(( body > 0 ? 52000 / body + 2 : 2 ))
}
# Every page, named by its folder and file.
all_pages() {
  local large=$1 page name
  mkdir -p "$large"
  for page in "$pages"/*.html "$web"/*/*.html; do
    name=$(basename "$(dirname "$page")")_$(basename "$page" .html)
    cp "$page" "$large/$name.html"
    case $name in
      pages_news | pages_forum | pages_shop | quotidien_index | zeitung_index | nihon_index)
        large_page "$page" "$(copies_for_large "$page")" > "$large/${name}_long.html" ;;
    esac
  done
}
seed_pages() {
  local target=$1 closing=$3 opening page name
  local corpus=$build/$target/corpus large=$build/$target/pages
  all_pages "$large"
  for page in "$large"/*.html; do
    name=$(basename "$page" .html)
    for opening in $2; do
      { printf "$opening"; cat "$page"; printf "$closing"; } > "$corpus/${name}_$(printf "$opening" | od -An -tx1 | tr -d ' ')"
    done
  done
}
seed_page_model_pages() { seed_pages page_model '\x00 \x01 \x03' ''; }
seed_html_documents_pages() { seed_pages html_documents '\x00 \x03' ''; }
# After the page (0xFF), requests as the reader makes them reading a page: code - 5, length,
# data. The find text is "e" in UTF-16.
page_reading='\xff'
for code in 0 4 11 12 2 2 2 4 13 14 15 16 17 22 23 24 25 26 28 32 45 4 49 4 55 59 60 4 43 44 47 48 19 20 \
            53 55 57 1 4 27 29 30 31 62 3 63 5 18 40 33 36 37 38 39 40; do
  page_reading+="\\x$(printf '%02x' "$code")\\x00"
done
page_reading+='\x3d\x02e\x00\x04\x00'
seed_page_handlers() { seed_pages page_handlers '\x00 \x01 \x05' "$page_reading"; }

# The host's XML documents compiled by clang, over the i386 libxml2 that the host loads at the
# first document.
build_xml_documents() {
  sources=("$host/xml/fuzz/xml_document_fuzz.cpp" "$host/xml/xml_parsing.cpp" "$host/xml/xml_nodes.cpp"
           "$host/xml/xml_document.cpp" "$host/xml/libxml_library.cpp")
  includes=("$host" /usr/include/libxml2)
  libraries=("${test_support[@]}")
  max_len=16384
}

# A scheme, one with an entity that names a file, and one cut short.
seed_xml_documents() {
  seed xml_documents scheme '\x01<?xml version="1.0"?>\n<homescreen><plugin clsid="{79EFB752-CB70-446D-B317-499723482B3D}" name="startmru" height="36"/></homescreen>'
  seed xml_documents entity '\x00<!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/hostname">]><r><plugin name="&e;">&e;</plugin></r>'
  seed xml_documents cut '\x00<homescreen><plugin name="a'
  local scheme
  for scheme in "$root"/data/Windows/homescreen*.xml; do
    { printf '\x01'; cat "$scheme"; } > "$build/xml_documents/corpus/installed_$(basename "$scheme")"
  done
  seed_pages xml_documents '\x00 \x01' ''
}

# The home screen plug-in's readers, with the plug-in's sources that they reach.
build_start_mru() {
  local folder=$root/Homescreen
  sources=("$folder/fuzz/start_mru_fuzz.cpp")
  for file in plugin_state start_mru_list start_mru_plugin row_drawing build_identity XML/scheme_height; do
    sources+=("$folder/$file.cpp")
  done
  includes=("$folder" "$mobile/common")
  libraries=()
  max_len=4096
}
# Two programs in the list, one entry without a path; a kept name with its handle; a length too large.
seed_start_mru() {
  seed start_mru list '\x00\x03\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x61\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x62\x00'
  seed start_mru state '\x01\x04\x00\x00\x00\x61\x00\x00\x00\x07\x00\x00\x00'
  seed start_mru huge '\x01\x00\x00\x00\x80\x61\x00'
}

# The plug-in as the home screen drives it: Initialize with each plug-in node of a scheme, Save
# and Load, the events, and the scheme's height on each reload. The host's display driver draws.
build_home_plugin() {
  build_start_mru
  sources[0]=$root/Homescreen/fuzz/home_plugin_fuzz.cpp
  includes+=("$host")
  libraries=("${test_support[@]}")
  max_len=8192
}
# The installed schemes with a list of two programs, an empty list and one with a path of no
# backslash, and a scheme whose plug-in has a long name and a small height; events after each.
seed_home_plugin() {
  local corpus=$build/home_plugin/corpus windows=$root/data/Windows
  local two='\x02\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x61\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x62\x00\x2e\x00\x65\x00\x00\x00'
  { placed 0 "$windows/homescreen.xml"; printf '\x01\x22\x00'; printf "$two"
    printf '\x05\x01\x01\x02\x03\x00\x02\x0c\x05'; } > "$corpus/installed"
  { placed 0 "$windows/homescreen_kqx.xml"; printf '\x01\x00\x00\x04\x05\x02\x03'; } > "$corpus/kqx_empty"
  local scheme="<homescreen><plugin name=\"startmru\" height=\"20\"/><plugin name=\"$(printf 'n%.0s' $(seq 600))\"/><plugin/></homescreen>"
  { printf '\x00'; printf "$(printf '\\x%02x\\x%02x' $(( ${#scheme} & 255 )) $(( ${#scheme} >> 8 )))"
    printf '%s' "$scheme"; printf '\x01\x0a\x00\x01\x00\xff\xff\x00\x00\x00\x00\x00\x00'
    printf '\x04\x05\x01\x01\x02\x00\x00\x02'; } > "$corpus/small_long_names"
}

# The shell's shortcut reader, instrumented, over the host.
build_shortcut_files() {
  sources=("$host/shell/fuzz/shortcut_files_fuzz.cpp" "$host/shell/shortcuts.cpp")
  includes=("$host")
  libraries=("${test_support[@]}")
  max_len=1024
}
# Targets of the phone's programs as the start-up folder and the shell hold them: plain,
# quoted with arguments, beyond ASCII, into a small buffer and one whose length runs past it.
seed_shortcut_files() {
  seed shortcut_files plain '\xff22#\\Windows\\StartupSayro.exe'
  seed shortcut_files quoted '\xff37#"\\Program Files\\Pellor\\Sayro.exe" -q'
  seed shortcut_files accented '\xff16#\\Windows\\\xe9t\xe9.exe'
  seed shortcut_files small '\x0822#\\Windows\\StartupSayro.exe'
  seed shortcut_files long_length '\xff99#\\Windows\\a.exe'
}

# The package description and the start-up list, instrumented, over the host's registry.
build_device_lists() {
  sources=("$host/device/fuzz/device_lists_fuzz.cpp" "$host/device/package.cpp"
           "$host/device/startup_list.cpp")
  includes=("$host/device" "$host")
  libraries=("${test_support[@]}")
  max_len=8192
}
# The package's description and the registry files that lay out the start-up list.
seed_device_lists() {
  local corpus=$build/device_lists/corpus
  { printf '\x00'; cat "$root/data/package/package.txt"; } > "$corpus/package"
  { printf '\x01'; cat "$root/data/registry.txt"; } > "$corpus/registry"
  { printf '\x01'; cat "$root/data/package/registry.txt"; } > "$corpus/package_registry"
  { printf '\x01'; cat "$root/data/package/setup_registry.txt"; } > "$corpus/setup_registry"
  seed device_lists depends '\x01[HKEY_LOCAL_MACHINE\\Init]\n"Launch30"="gwes.exe"\n"Launch5"=expand_sz:"a.exe"\n"Depend5"=hex:1e,00,32\n"Depend99"=hex:05,00\n"Launch123456"="x"\n"launch7"=dword:1\n'
}

# The setup library's registry steps, instrumented; its fault log from the common library.
build_setup_registry() {
  local folder=$mobile/SetupJoint
  sources=("$folder/fuzz/setup_registry_fuzz.cpp" "$folder/registry_steps.cpp" "$folder/file_steps.cpp")
  includes=("$folder" "$mobile/common" "$host")
  libraries=("$libs/common/libcommon.a" "$libs/common/libcommon_state.a" "${test_support[@]}")
  max_len=8192
}
# The phone's registry and what the package's setup writes, each followed by the install's
# steps (the reader's libraries into every process, its start-up entry, the messaging value)
# and the uninstall's.
seed_setup_registry() {
  local corpus=$build/setup_registry/corpus
  local inject='\x00\x2a\\\x00W\x00i\x00n\x00d\x00o\x00w\x00s\x00\\\x00q\x00v\x00l\x00_\x00t\x00h\x00r\x00d\x00.\x00d\x00l\x00l\x00'
  local launcher='\\\x00W\x00i\x00n\x00d\x00o\x00w\x00s\x00\\\x00S\x00t\x00a\x00r\x00t\x00u\x00p\x00S\x00a\x00y\x00r\x00o\x00.\x00e\x00x\x00e\x00'
  local install="\\xff${inject}\\x02\\x32${launcher}\\x04\\x00\\x10\\x04a\\x00b\\x00"
  local uninstall="\\x01\\x2a${inject:8}\\x03\\x32${launcher}\\x05\\x00"
  for file in "$root/data/registry.txt" "$root/data/package/setup_registry.txt"; do
    { cat "$file"; printf "$install$uninstall"; } > "$corpus/$(basename "$(dirname "$file")")_$(basename "$file" .txt)"
  done
  seed setup_registry other_type '[HKEY_LOCAL_MACHINE\\System\\Kernel]\n"InjectDLL"=dword:5\n[HKEY_LOCAL_MACHINE\\Init]\n"Launch50"="home.exe"\n"Launch90"="\\\\Windows\\\\StartupSayro.exe"\n\xff\x00\x04a\x00b\x00\x02\x04x\x00\x00\x00\x03\x00'
}

# The host's class-identifier texts and type-library text, and the helper object's registry
# scripts, instrumented, over the host's registry. The seeds are written by the target.
build_com_texts() {
  sources=("$host/com/fuzz/com_texts_fuzz.cpp" "$host/com/type_library.cpp" "$host/com/guid_text.cpp"
           "$mobile/PageScout/registrar.cpp")
  includes=("$host" "$mobile/PageScout")
  libraries=("${test_support[@]}")
  max_len=8192
}

# The edit control's procedure and the clipboard, instrumented, over the host's windows and
# drawing. The seeds (the phone's own fields as its programs and the tests use them) are
# written by the target.
build_edit_services() {
  sources=("$host/gwes/fuzz/edit_services_fuzz.cpp" "$host/gwes/controls/edit_control.cpp"
           "$host/gwes/clipboard.cpp")
  includes=("$host")
  libraries=("${test_support[@]}")
  max_len=4096
}

build_startup_settings() {
  local folder=$mobile/StartupSayro
  sources=("$folder/fuzz/startup_settings_fuzz.cpp" "$folder/startup_settings.cpp")
  includes=("$folder" "$host")
  libraries=("${test_support[@]}")
  max_len=4096
}

# The setup's file, one in UTF-16, a quoted path and a line far longer than a read.
seed_startup_settings() {
  seed startup_settings setup '[STARTUP]\r\npath=\\Program Files\\Pellor\\Sayro\\Sayro.exe\r\n'
  seed startup_settings wide '\xff\xfe[\x00S\x00T\x00A\x00R\x00T\x00U\x00P\x00]\x00\n\x00p\x00a\x00t\x00h\x00=\x00a\x00\n\x00'
  seed startup_settings quoted '[startup]\ncmd_line=-q\npath="a b"\n[NEXT]\npath=c\n'
  seed startup_settings long "[STARTUP]\npath=$(printf 'x%.0s' $(seq 1 1200))\n"
}

# Compiles the target's sources, up to $jobs at once, and links it; non-zero when any step fails.
compile_target() {
  local target=$1 work=$build/$1
  "build_$target" || return 1
  mkdir -p "$work/corpus" "$work/findings" "$work/objects"
  local flags=(-m32 -std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer
               -Wall -Wextra -I "$host/include")
  for folder in "${includes[@]}"; do flags+=(-I "$folder"); done
  local objects=() running=0 failed=0
  for source in "${sources[@]}"; do
    local object=$work/objects/$(basename "${source%.cpp}").o
    "${cxx[@]}" "${flags[@]}" -c "$source" -o "$object" &
    objects+=("$object")
    if (( ++running >= jobs )); then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
  while (( running > 0 )); do
    wait -n || failed=1
    running=$((running - 1))
  done
  [ "$failed" = 0 ] || return 1
  clang++ -m32 -fsanitize=fuzzer,address "${objects[@]}" "${libraries[@]}" \
    -L "$build/bin" -lcoredll -Wl,-rpath,"$build/bin" -o "$work/${target}_fuzz"
}

# Seeds of the targets whose seeds are text or a few bytes; the others write their own.
seed() { printf "$3" > "$build/$1/corpus/$2"; }

# A file as tools/fuzz/placed_files.h reads it: the placement byte, the 16-bit length, the bytes.
placed() {
  local size
  size=$(stat -c %s "$2")
  printf "$(printf '\\x%02x\\x%02x\\x%02x' "$1" $((size & 255)) $((size >> 8)))"
  cat "$2"
}

# The files the phone installs are seeds too: target, the byte that opens the target's input
# before the file (empty when the file is the whole input), installed files.
installed=$build/bin/install_data
seed_installed() {
  local target=$1 opening=$2
  shift 2
  for file in "$@"; do
    { printf "$opening"; cat "$installed/$file"; } > "$build/$target/corpus/installed_$(basename "$file")"
  done
}
installed_seeds_settings_files() {
  seed_installed settings_files '' Defaults/system.ucp Defaults/menu.ucp Defaults/SYS00044.VS001 \
    Defaults/SYS00044.VB001 "Defaults/Default Application.dtp"
}
installed_seeds_ucp_files() { seed_installed ucp_files '\x00' Defaults/system.ucp
                              seed_installed ucp_files '\x02' Defaults/menu.ucp; }
installed_seeds_verbosity_files() { seed_installed verbosity_files '\x00' Defaults/SYS00044.VS001
                                    seed_installed verbosity_files '\x01' Defaults/SYS00044.VB001; }
installed_seeds_hotkey_files() {
  seed_installed hotkey_files '\x00' Defaults/syv00044.hkA1 Defaults/kbd00044.hkA
}
installed_seeds_char_tables() { seed_installed char_tables '\x00' Language/Chr00044.udt; }
installed_seeds_prompt_files() { seed_installed prompt_files '' Language/PRO00044.INI; }
installed_seeds_ini_profile() {
  seed_installed ini_profile '' Defaults/voices.ini Language/Chr00044.INI
}
installed_seeds_map_files() { seed_installed map_files '' "Defaults/Default Application.dtp"; }

# The longest input of a target: at least its own limit, and room for its largest seed.
fitting_max_len() {
  local largest
  largest=$(find "$1" -type f -printf '%s\n' | sort -n | tail -n 1)
  echo $(( ${largest:-0} > max_len ? largest : max_len ))
}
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
# Each opens with the four bytes that seed the receives' piece sizes. The last is the store
# whose folder part of 258 characters once ran its temporary path over the fields after it.
seed_remote_requests() {
  local corpus=$build/remote_requests/corpus
  local split='\x2a\x00\x00\x00'
  local settings='\\\x00S\x00e\x00t\x00t\x00i\x00n\x00g\x00s\x00\\\x00'
  seed remote_requests version "${split}QVML\x01\x00\x00\x00QVML\x00\x00\x00\x00"
  { printf "${split}QVML\x05\x00\x00\x00"; printf "$settings*\x00"; head -c 496 /dev/zero; } \
    > "$corpus/listing"
  { printf "${split}QVML\x06\x00\x00\x00\x00\x00\x00\x00"; printf "${settings}b\x00"
    head -c 496 /dev/zero; head -c 24 /dev/zero
    printf '\x20\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00hello'
  } > "$corpus/transfer"
  { printf "${split}QVML\x06\x00\x00\x00\x00\x00\x00\x00"; printf "$settings"
    for _ in $(seq 248); do printf '\\\x00'; done
    printf 'x\x00\x00\x00'; head -c 24 /dev/zero
    printf '\x20\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00hello'
  } > "$corpus/long_folder"
  { printf "${split}QVML\x09\x00\x00\x00"; printf "${settings}i\x00"; head -c 496 /dev/zero
    printf 'QVML\x01\x00\x00\x00'; } > "$corpus/import"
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
  sources=("$settings/fuzz/api32_fuzz.cpp" "$settings/api32.cpp" "${unpooled_allocation[@]}")
  max_len=256
}

# The import of a received file, with the reader's libraries as for ucp_files; the readers of
# the settings, maps and schemes it reaches are instrumented.
build_settings_import() {
  build_ucp_files
  local settings=$mobile/Sayro/settings store=$mobile/Sayro/settings_store
  sources=("$settings/fuzz/settings_import_fuzz.cpp" "$settings/settings_import.cpp"
           "$store/ucp_read.cpp" "$store/ucp_read_fields.cpp"
           "$settings/output_atlas_read.cpp" "$settings/output_atlas_read_fields.cpp"
           "${tagged_reader[@]}" "${unpooled_allocation[@]}")
  max_len=8192
}

# Each installed file under the name the import gives its kind, from the import folder.
seed_settings_import() {
  local corpus=$build/settings_import/corpus
  seed settings_import script '\x08\x00-- a script\n'
  { printf '\x00\x00'; cat "$installed/Defaults/Default Application.dtp"; } > "$corpus/detection"
  { printf '\x03\x00'; cat "$installed/Defaults/system.ucp"; } > "$corpus/system"
  { printf '\x04\x00'; cat "$installed/Defaults/menu.ucp"; } > "$corpus/menu"
  { printf '\x05\x01'; cat "$installed/Defaults/SYS00044.VS001"; } > "$corpus/scheme"
  { printf '\x07\x00'; cat "$installed/Defaults/syv00044.hkA1"; } > "$corpus/hotkeys"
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

# Under the emulator every run of a target carries the address-space reservation (see
# tools/emulator_support/sanitizer_address_space.c); each run is bounded from outside.
reservation=$build/reserve_address_space.so
runner_of() {
  local executable=$1
  # 32-bit programs run directly where the kernel allows it, else under the emulator;
  # PHONE_FUZZ_EMULATOR=1 runs them under the emulator in any case. The emulator hands out
  # addresses up to 4 GB, where the sanitizer of a 32-bit program knows memory only up to
  # 3 GB; a view mapped above that reads as a wild pointer. The guest is kept below 3 GB.
  runner=()
  if [ "${PHONE_FUZZ_EMULATOR:-0}" = 1 ] || ! "$executable" -help=1 >/dev/null 2>&1; then
    runner=(qemu-i386 -R 0xc0000000 -E LD_PRELOAD="$reservation")
  fi
}

# The wall time a target may take beyond its fuzzing time: loading the seeds, the final
# statistics. A run still going after that hangs.
hang_margin=120
hang_status=124

# The fuzzer's own scheduling stops now and then on a floating-point trap under the emulator
# (in its choice of the next input, with no input to blame): true when the run logged from
# line `from` on ended so.
stopped_on_scheduler_trap() {
  tail -n +"$2" "$1" | grep -aq 'FPE.*piecewise_constant_distribution'
}

run_target() {
  local target=$1 work=$build/$1
  local executable=$work/${target}_fuzz
  runner_of "$executable"
  # libFuzzer's own limit per input works by a timer signal; under the emulator, with the
  # sanitizer, a library's thread-local block of the main thread can move after a signal, and
  # the host's state there is lost (record_pump then stops within seconds). There the limit
  # from outside alone finds a hang.
  local unit_timeout=20
  if [ ${#runner[@]} -gt 0 ]; then unit_timeout=0; fi
  local emulated=("${runner[@]}")
  runner=(timeout -k 10 $((seconds + hang_margin)) "${emulated[@]}")
  if declare -F "seed_$target" >/dev/null; then
    "seed_$target"
  else
    PHONE_FUZZ_SEEDS=$work/corpus "${runner[@]}" "$executable"
  fi
  if declare -F "installed_seeds_$target" >/dev/null; then "installed_seeds_$target"; fi
  max_len=$(fitting_max_len "$work/corpus")
  cd "$work/findings"
  : > "$work/log.txt"
  # A run stopped by the scheduler's trap goes on from the corpus for the time left.
  local started=$SECONDS left=$seconds status from
  for _ in $(seq 20); do
    # Under qemu the fuzzer cannot list folders, so the seeds and the inputs kept from
    # earlier runs are named one by one, in a file (a large corpus would not fit on the command
    # line); the entropic schedule traps more often there.
    local seeds
    seeds=$(printf '%s,' "$work"/corpus/*)
    printf '%s' "${seeds%,}" > "$work/seed_list"
    from=$(( $(wc -l < "$work/log.txt") + 1 ))
    status=0
    timeout -k 10 $((left + hang_margin)) "${emulated[@]}" "$executable" -max_total_time="$left" \
      -max_len="$max_len" -timeout="$unit_timeout" -rss_limit_mb=2048 -entropic=0 \
      -print_final_stats=1 -seed_inputs=@"$work/seed_list" "$work/corpus" >> "$work/log.txt" 2>&1 ||
      status=$?
    left=$(( seconds - (SECONDS - started) ))
    if [ "$status" -eq 0 ] || [ "$left" -lt 5 ] ||
       ! stopped_on_scheduler_trap "$work/log.txt" "$from"; then
      return "$status"
    fi
    echo "== the fuzzer's scheduling trapped; going on for $left s" >> "$work/log.txt"
  done
  return "$status"
}

# Guarded sections of the host install their own fault handler; the sanitizer leaves it.
# A small quarantine keeps the allocator within the address range the sanitizer knows under
# qemu, whose 32-bit stack sits low.
export ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=8

# Every target is built even when one fails, so that one run names every target that no longer
# builds.
unbuilt=()
clang -m32 -O1 -shared -fPIC -Wall -Wextra "$root/tools/emulator_support/sanitizer_address_space.c" \
  -o "$reservation" || unbuilt+=(reserve_address_space)
for target in "${chosen[@]}"; do
  compile_target "$target" || unbuilt+=("$target")
done
if [ ${#unbuilt[@]} -gt 0 ]; then
  echo "fuzz targets that do not build: ${unbuilt[*]}" >&2
  exit 1
fi
# PHONE_FUZZ_BUILD_ONLY=1 stops once the targets are built.
[ "${PHONE_FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

failed=0
running=0
pids=()
names=()
report() {
  local target=$1 status=$2 log=$build/$1/log.txt
  local executions coverage
  executions=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' |
               awk '{ sum += $1 } END { if (NR) print sum }' || true)
  coverage=$(grep -ao 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  local counts="${executions:-?} executions, coverage ${coverage:-?}"
  local restarts
  restarts=$(grep -c "scheduling trapped" "$log" || true)
  [ "${restarts:-0}" -gt 0 ] && counts+=" ($restarts restarts after the scheduler's trap)"
  if grep -aq 'CHECK failed' "$log"; then
    echo "$target: the sanitizer STOPPED ON ITS OWN CHECK after $counts; see $log"
    failed=1
  elif [ "$status" -eq "$hang_status" ] || [ "$status" -eq 137 ]; then
    echo "$target: HUNG (still running $hang_margin s after its ${seconds} s) after $counts; see $log"
    failed=1
  elif [ "$status" -eq 0 ]; then
    echo "$target: $counts in ${seconds} s, nothing found"
  else
    echo "$target: FOUND a fault after $counts; see $log and $build/$target/findings"
    failed=1
  fi
}
# Targets run PHONE_FUZZ_PARALLEL at a time (2 by default).
parallel=${PHONE_FUZZ_PARALLEL:-2}
for target in "${chosen[@]}"; do
  if [ "${#pids[@]}" -ge "$parallel" ]; then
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
