// libFuzzer target of the settings' loading at start-up: the user's "controls.ucp" of the
// settings folder, then "system.ucp" and "menu.ucp" of the defaults folder, read one after
// the other into one new settings object, as the reader's start reads them. What they made
// together is written back (the controls and the system file) and the object deleted, so that
// entries left half-linked show up to the sanitizer.
// Input: a mode byte (bit 0: the maintenance mode with its text dumps), then files as
// tools/fuzz/placed_files.h lays them: placement 0 "controls.ucp", 1 "system.ucp", 2 and 3
// "menu.ucp" (modulo 4).
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <host/device_root.h>

#include <filesystem>
#include <string>

#include "../../../../tools/fuzz/placed_files.h"
#include "reader_pools.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "verbosity.h"

namespace {

constexpr size_t most_files = 3;
const WCHAR* const paths[] = {u"\\Settings\\controls.ucp", u"\\Defaults\\system.ucp",
                              u"\\Defaults\\menu.ucp", u"\\Defaults\\menu.ucp"};
std::string device_root;

void empty_folders() {
  for (const char* folder : {"/Settings", "/Defaults"}) {
    std::filesystem::remove_all(device_root + folder);
    std::filesystem::create_directories(device_root + folder);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/settings_loading_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  device_root = folder;
  settings_folders = {u"\\Settings", u"\\Defaults", 1, 1, 0};
  pool_startup();
  setup_settings_tables();
  build_default_verbosity();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  empty_folders();
  for (const fuzz_files::PlacedFile& file : fuzz_files::placed_files(data, size, 1, most_files))
    if (!fuzz_files::write_device_file(paths[file.placement & 3], file.bytes)) abort();
  settings_folders.maintenance = data[0] & 1;
  reader_settings = new_settings_object();
  if (reader_settings == nullptr) abort();
  read_settings_files();
  controls_changed = 1;
  write_controls_ucp(reader_settings);
  write_system_ucp(u"system.ucp", reader_settings);
  delete reader_settings;
  reader_settings = nullptr;
  return 0;
}
