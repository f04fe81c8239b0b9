// Loading a large detection map from its file: a few hundred filters (each with a focus rule
// and an action) and a few hundred rules with targets. Reports maps loaded per second.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>

#include "action.h"
#include "area_types.h"
#include "atlas_files.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "focus_rule_families.h"
#include "heap_strings.h"
#include "map_files.h"
#include "shape_detrule.h"
#include "testing/device_root_fixture.h"

namespace {

constexpr int EXTRA_FILTERS = 300;
constexpr int RULES = 300;

void write_large_map() {
  auto* map = new Detect_Atlas();
  SetString(&map->name, u"Large");
  wcscpy(map->file_name, u"Large.dtp");
  map->settings.guid.Data1 = 1;
  for (int type = ROOT; type < NUM_TYPES; ++type) map->get_default_filter(static_cast<AREA_TYPE>(type));
  for (int index = 0; index < EXTRA_FILTERS; ++index) {
    auto* filter = new DetectFilter(static_cast<AREA_TYPE>(APPLICATION + index % 50), u"Filter", map);
    new OSMColourRule(3, filter);
    auto* action = new Action(&filter->actions_head, &filter->actions_tail);
    action->record.id = static_cast<DWORD>(index % 700);
    new Operation(&action->operations_head, &action->operations_tail);
  }
  get_default_windetrules(map);
  for (int index = 0; index < RULES; ++index) {
    auto* rule = new ShapeDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 0), RULE_DEFAULTS_ONLY);
    rule->shape_type = static_cast<DWORD>(1 + index % 18);
    SetString(&rule->desc, u"Shape rule");
  }
  write_atlas_file(map, u"\\Maps");
  delete map;
}

void BM_LoadLargeMap(benchmark::State& state) {
  host::testing::TemporaryDeviceRoot root{"map_load_bench"};
  root.write_file("Maps/keep.txt", "");
  init_area_type_filters();
  write_large_map();
  for (auto _ : state) {
    Detect_Atlas* map = load_detect_atlas_file(u"\\Maps", u"Large.dtp", MAP_KIND_DETECTION, 0, nullptr);
    benchmark::DoNotOptimize(map);
    delete map;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadLargeMap);

}  // namespace

BENCHMARK_MAIN();
