// libFuzzer target of the map file reader: arbitrary bytes as a map file in a device folder,
// read as a detection or graphic map (the first byte chooses how), and a map that was read is
// written back and read again, so that whatever the reader accepts the writer can store. Every
// sixteenth input is also dumped as text. With MAP_FILE_FUZZ_SEED set, a map written by the library is
// left at that path as a seed. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "action.h"
#include "det_rule.h"
#include "heap_strings.h"

#include "area_types.h"
#include "atlas_files.h"
#include "detect_atlas.h"
#include "map_files.h"
#include "testing/device_root_fixture.h"

namespace {

host::testing::TemporaryDeviceRoot* root = nullptr;
unsigned inputs = 0;

// A seed written by the library's writer: a map with a filter of every type, the built-in
// window rules, an action and a context name, copied to the Linux path given.
void write_seed(const char* linux_path) {
  auto* map = new Detect_Atlas();
  SetString(&map->name, u"Seed");
  wcscpy(map->file_name, u"Seed.dtp");
  for (int type = ROOT; type < NUM_TYPES; ++type) map->get_default_filter(static_cast<AREA_TYPE>(type));
  get_default_windetrules(map);
  auto* action = new Action(&map->actions_head, &map->actions_tail);
  action->record.id = 5;
  new Operation(&action->operations_head, &action->operations_tail);
  SetString(&map->context_names[3], u"context");
  write_atlas_file(map, u"\\Maps");
  delete map;
  std::filesystem::copy_file(root->path() / "Maps" / "Seed.dtp", linux_path,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = new host::testing::TemporaryDeviceRoot("map_file_fuzz");
  root->write_file("Maps/keep.txt", "");
  init_area_type_filters();
  if (const char* seed = getenv("MAP_FILE_FUZZ_SEED")) write_seed(seed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  root->write_file("Maps/F.dtp", std::string(reinterpret_cast<const char*>(data), size));
  const uint8_t choice = size > 0 ? data[size - 1] : 0;
  const DWORD kinds = (choice & 1) ? MAP_KIND_DETECTION | MAP_KIND_GRAPHIC : MAP_KIND_DETECTION;
  Detect_Atlas* map = load_detect_atlas_file(u"\\Maps", u"F.dtp", kinds, choice & 2, nullptr);
  if (map != nullptr) {
    wcscpy(map->file_name, u"Again.dtp");
    write_atlas_file(map, u"\\Maps");
    delete map;
    delete load_detect_atlas_file(u"\\Maps", u"Again.dtp", kinds, 0, nullptr);
  }
  if (++inputs % 16 == 0) dump_detect_atlasfile(u"F.dtp", u"\\Maps", kinds);
  return 0;
}
