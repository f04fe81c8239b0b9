// libFuzzer target of the map folder scan at start-up and reload: a few map files laid in the
// settings and defaults folders, then every map loaded as the reader loads them (the user's
// maps, the delivered ones over them, one default map of each kind, the missing built-in maps,
// the changed maps saved), and the lists deleted. Input: a mode byte (bit 0: the delivered
// extensions "dtp"/"gdp", else "dtl"/"gdb"), then files, each as a placement byte (bit 0: the
// defaults folder; bits 1-2: the name), a 16-bit length and that many bytes.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "area_types.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "map_files.h"
#include "testing/device_root_fixture.h"

namespace {

host::testing::TemporaryDeviceRoot* root = nullptr;
const char* const names[] = {"Default Application", "Mail", "Qvl00000", "Other"};
constexpr size_t most_files = 6;

void on_report(const WCHAR*, const WCHAR*, int) {}

void empty_folders() {
  for (const char* folder : {"Settings", "Defaults"}) {
    std::filesystem::remove_all(root->path() / folder);
    std::filesystem::create_directories(root->path() / folder);
  }
}

// The file's name: a detection map's extension for names 0 and 1, a graphic map's for 2 and 3.
std::string file_name(uint8_t placement, bool delivered) {
  int name = (placement >> 1) & 3;
  const char* extension = name < 2 ? (delivered ? ".dtp" : ".dtl") : (delivered ? ".gdp" : ".gdb");
  return std::string(names[name]) + extension;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = new host::testing::TemporaryDeviceRoot("map_folder_scan_fuzz");
  wcscpy(settingspath, u"\\Settings");
  wcscpy(defaultspath, u"\\Defaults");
  custom_settingspath = 1;
  init_area_type_filters();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  empty_folders();
  bool delivered = (data[0] & 1) != 0;
  size_t at = 1;
  for (size_t files = 0; files < most_files && at + 3 <= size; ++files) {
    uint8_t placement = data[at];
    size_t length = data[at + 1] | (data[at + 2] << 8);
    at += 3;
    if (length > size - at) length = size - at;
    std::string folder = (placement & 1) ? "Defaults/" : "Settings/";
    root->write_file(folder + file_name(placement, delivered),
                     std::string(reinterpret_cast<const char*>(data) + at, length));
    at += length;
  }
  load_detect_atlas_list(on_report, delivered ? 1 : 0);
  delete_atlas_list();
  return 0;
}
