// Reading an application map of a hundred records, each with a window rule and a hook area,
// as the start-up load reads every map file. Reports maps read per second.
#include <stdlib.h>
#include <windows.h>

#include <benchmark/benchmark.h>
#include <host/device_root.h>

#include "atlas_files.h"
#include "heap_strings.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "reader_pools.h"
#include "settings_tables.h"

namespace {

constexpr int RECORDS = 100;

void write_hundred_record_map() {
  Output_Atlas map;
  SetString(&map.name, u"Hundred");
  wcscpy(map.file_name, u"hundred.atl");
  map.guid.Data1 = 1;
  for (int index = 0; index < RECORDS; ++index) {
    auto* record = new Output_Map(&map.records_head, &map.records_tail);
    record->set_name(u"Window");
    auto* rule = new MapRule(&record->rules_head, &record->rules_tail);
    NewString(&rule->record.classname, u"Edit*");
    new HookArea(&record->hooks_head, &record->hooks_tail);
  }
  if (!write_atlas_file(&map, u"\\Settings")) abort();
}

void BM_ReadMapOfAHundredRecords(benchmark::State& state) {
  char folder[] = "/tmp/map_file_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  CreateDirectoryW(u"\\Settings", nullptr);
  pool_startup();
  setup_settings_tables();
  write_hundred_record_map();
  for (auto _ : state) {
    Output_Atlas* map = read_map_file(u"\\Settings", u"hundred.atl", MAP_KIND_OUTPUT, 0, nullptr);
    if (map == nullptr) abort();
    delete map;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadMapOfAHundredRecords);

}  // namespace

BENCHMARK_MAIN();
