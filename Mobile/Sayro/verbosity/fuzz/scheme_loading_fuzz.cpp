// libFuzzer target of a scheme's loading at start-up: the defaults folder's file of a system
// scheme with the settings folder's file over it, in the reader's language or, when neither
// is there, in the fallback language, then the built-in defaults merged in. The loaded scheme
// is written back and the settings object deleted, so that states and items left inconsistent
// show up to the sanitizer.
// Input: a choice byte (bits 0-2: the scheme, 0-3 system and 4-7 user; bit 3: Braille, else
// speech; bit 4: the reader's language is 49, else 44), then files as tools/fuzz/placed_files.h
// lays them: placement bit 0 the defaults folder, else the settings folder; bit 1 the file of
// the fallback language 44, else of the reader's language.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <host/device_root.h>

#include "../../../../tools/fuzz/placed_files.h"
#include "area.h"
#include "heap_strings.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_schema.h"
#include "verbosity_files.h"

namespace {

constexpr DWORD fallback_language = 44;
constexpr size_t most_files = 4;
const WCHAR* const folders[] = {u"\\Settings", u"\\Defaults"};

// The device path of a scheme's file; false when none could be made.
bool scheme_path(std::u16string& path, int defaults, DWORD index, WORD section, DWORD language) {
  WCHAR* made = verbosity_file_path(folders[defaults], index, section, language);
  if (made == nullptr) return false;
  path = made;
  DeleteString(&made);
  return true;
}

void delete_scheme_files(DWORD index, WORD section, DWORD language) {
  std::u16string path;
  for (int defaults = 0; defaults < 2; ++defaults)
    for (DWORD each : {language, fallback_language})
      if (scheme_path(path, defaults, index, section, each)) DeleteFileW(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/scheme_loading_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  CreateDirectoryW(folders[0], nullptr);
  CreateDirectoryW(folders[1], nullptr);
  settings_folders = {folders[0], folders[1], 1, 1, 0};
  pool_startup();
  init_area_type_filters();
  setup_settings_tables();
  build_default_verbosity();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DWORD index = data[0] & 7;
  int output = (data[0] >> 3) & 1;
  WORD section = output ? SECTION_BRAILLE_VERBOSITY : SECTION_VERBOSITY;
  DWORD language = (data[0] & 0x10) ? 49 : fallback_language;
  delete_scheme_files(index, section, language);
  bool any_file = false;
  for (const fuzz_files::PlacedFile& file : fuzz_files::placed_files(data, size, 1, most_files)) {
    std::u16string path;
    DWORD file_language = (file.placement & 2) ? fallback_language : language;
    if (!scheme_path(path, file.placement & 1, index, section, file_language)) continue;
    if (!fuzz_files::write_device_file(path.c_str(), file.bytes)) abort();
    any_file = true;
  }
  reader_settings = new ReaderSettings;
  reader_settings->global.system_language = language;
  int read = load_scheme(index, output, language);
  // A scheme reads as loaded from a file only when there was one.
  if (read != 0 && !any_file) abort();
  VerbosityScheme* scheme = scheme_of_section(index, section);
  scheme->flags |= SCHEME_CHANGED;
  WriteVerbosityFile(index, section);
  delete reader_settings;
  reader_settings = nullptr;
  return 0;
}
