// libFuzzer target of the application map reader: arbitrary bytes written as a map file and
// read as the folder scan reads it, the map read written back and read again, then deleted.
// The input's first byte chooses: bit 0 a file of the defaults folder, bit 1 an existing map
// of the same name (the newer-only read), bit 7 the text dump. The rest is the file.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake). With ATL_FILE_FUZZ_SEEDS set to
// a folder, the first start writes a map with every section kind there, made by the writer.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <host/device_root.h>
#include <string>

#include "atlas_files.h"
#include "atlas_rule.h"
#include "fuzz_files.h"
#include "heap_strings.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "reader_pools.h"
#include "settings_tables.h"

namespace {

std::string map_file;  // the Linux path of "\Settings\fuzz.atl"

// A map with an application rule and a record with a window rule and a hook area.
void write_seed(const std::string& folder, const std::string& root) {
  Output_Atlas map;
  SetString(&map.name, u"Mail");
  wcscpy(map.file_name, u"seed.atl");
  auto* rule = new AtlasRule(&map);
  NewString(&rule->record.path, "mail.exe");
  NewString(&rule->rule_path, "\\windows\\mail.exe");
  auto* record = new Output_Map(&map.records_head, &map.records_tail);
  auto* window_rule = new MapRule(&record->rules_head, &record->rules_tail);
  NewString(&window_rule->record.classname, u"Edit*");
  new HookArea(&record->hooks_head, &record->hooks_tail);
  map.guid.Data1 = 1;
  if (!write_atlas_file(&map, u"\\Settings")) abort();
  write_fuzz_file(folder + "/written", '\x00' + read_fuzz_file(root + "/Settings/seed.atl"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/atl_file_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  std::string root = folder;
  CreateDirectoryW(u"\\Settings", nullptr);
  map_file = root + "/Settings/fuzz.atl";
  wcscpy(settingspath, u"\\Settings");
  pool_startup();
  setup_settings_tables();
  if (const char* seeds = getenv("ATL_FILE_FUZZ_SEEDS")) write_seed(seeds, root);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  write_fuzz_file(map_file, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (data[0] & 0x80) dump = FastOpenFileWrite(u"\\Settings\\fuzz.txt", 1);
  Output_Atlas existing;
  Output_Atlas* map = read_map_file(u"\\Settings", u"fuzz.atl", MAP_KIND_OUTPUT, data[0] & 1,
                                    (data[0] & 2) ? &existing : nullptr);
  if (dump != nullptr) {
    FastCloseFileWrite(dump);
    dump = nullptr;
  }
  if (map != nullptr) {
    wcscpy(map->file_name, u"again.atl");
    if (write_atlas_file(map, u"\\Settings")) {
      Output_Atlas* again = read_map_file(u"\\Settings", u"again.atl", MAP_KIND_OUTPUT, 0, nullptr);
      if (again == nullptr) abort();  // what the writer made, the reader takes
      delete again;
    }
    delete map;
  }
  return 0;
}
