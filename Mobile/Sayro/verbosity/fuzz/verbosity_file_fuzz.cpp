// libFuzzer target of the verbosity scheme file reader: arbitrary bytes written as a scheme
// file and read into a scheme of a fresh settings object, which is then written back and
// freed, so that states and items left inconsistent show up to the sanitizer. The input's
// first byte chooses the output section asked for (even: speech, odd: Braille) and, by bit 1,
// a system or a user scheme; the rest is the file.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake). With VERBOSITY_FILE_FUZZ_SEEDS set
// to a folder, the first start writes a speech and a Braille scheme there, made by the writer.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <host/device_root.h>
#include <string>

#include "area.h"
#include "fuzz_files.h"
#include "heap_strings.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_schema.h"
#include "verbosity_files.h"

namespace {

std::string device_root;

// A user scheme with a name, texts and the default states, in both outputs.
void write_seeds(const std::string& folder) {
  reader_settings = new ReaderSettings;
  reader_settings->global.system_language = 44;
  const WORD sections[] = {SECTION_VERBOSITY, SECTION_BRAILLE_VERBOSITY};
  for (int output = 0; output < 2; ++output) {
    VerbosityScheme* scheme = scheme_of_section(4, sections[output]);
    merge_scheme_defaults(scheme);
    SetString(&scheme->name, u"Seed");
    SetString(&scheme->entries[1].user, u"box !PAUSE!");
    scheme->flags |= SCHEME_CHANGED;
    WriteVerbosityFile(4, sections[output]);
    const char* name = output ? "/Settings/USR00044.VB001" : "/Settings/USR00044.VS001";
    std::string written = read_fuzz_file(device_root + name);
    write_fuzz_file(folder + (output ? "/braille" : "/speech"),
                    std::string(1, static_cast<char>(2 + output)) + written);
  }
  delete reader_settings;
  reader_settings = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/verbosity_file_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  device_root = folder;
  CreateDirectoryW(u"\\Settings", nullptr);
  settings_folders = {u"\\Settings", u"\\Defaults", 1, 0, 0};
  pool_startup();
  init_area_type_filters();
  setup_settings_tables();
  build_default_verbosity();
  if (const char* seeds = getenv("VERBOSITY_FILE_FUZZ_SEEDS")) write_seeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  write_fuzz_file(device_root + "/Settings/fuzz.vs",
             std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  WORD section = (data[0] & 1) ? SECTION_BRAILLE_VERBOSITY : SECTION_VERBOSITY;
  DWORD index = (data[0] & 2) ? 4 : 0;
  reader_settings = new ReaderSettings;
  reader_settings->global.system_language = 44;
  VerbosityScheme* scheme = scheme_of_section(index, section);
  ReadVerbosityFile(u"\\Settings\\fuzz.vs", scheme, section);
  merge_scheme_defaults(scheme);
  scheme->flags |= SCHEME_CHANGED;
  WriteVerbosityFile(index, section);
  delete reader_settings;
  reader_settings = nullptr;
  return 0;
}
