// What a detection map read from a file is given when its section closes, and the level test
// of a window rule read from a file.
#include "action.h"
#include "atlas_files.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "map_file_reader.h"
#include "map_files.h"

namespace {

bool guid_absent(const GUID& guid) { return guid.Data1 == 0; }

void number_from_greatest_index(Detect_Atlas* map) {
  if (map->next_filter_index != 0) return;
  DWORD greatest = 0;
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (filter->index > greatest) greatest = filter->index;
  map->next_filter_index = greatest + 1;
}

void give_identity(Detect_Atlas* map) {
  DAC& settings = map->settings;
  if (guid_absent(settings.guid)) {
    if (!builtin_map_guid(map->name, map->file_name, &settings.guid)) map->new_map_guid();
    map->set_changed();
  }
  if (map->base_map_name != nullptr && guid_absent(settings.base_guid))
    builtin_map_guid(map->base_map_name, nullptr, &settings.base_guid);
}

// Files from before CONTEXT1 existed: every filter whose type allows it below gets it in
// each detector's set. The recorded set then holds every known type.
void add_missing_types(Detect_Atlas* map) {
  TYPE_FILTER missing = all_area_types;
  TYPE_FILTER recorded = map->settings.all_types;
  xor_type_filter(&recorded, &all_area_types);
  if (!and_type_filter(&missing, &recorded)) return;
  const TYPE_FILTER& context1 = area_data[CONTEXT1].own_set;
  if (test_type_filter(&missing, &context1)) {
    for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter()) {
      DWORD type = filter->record.type < static_cast<DWORD>(NUM_TYPES) ? filter->record.type : DWORD{INVALID};
      if (!test_type_filter(&area_data[type].allowed_children, &context1)) continue;
      for (TYPE_FILTER& set : filter->record.filt) or_type_filter(&set, &context1);
    }
  }
  map->settings.all_types = all_area_types;
}

// The types whose filters are never written come last, so that their filters take the top
// indexes, which the stored count gives back: each read numbers them alike.
void fill_default_filters(Detect_Atlas* map) {
  for (bool written : {true, false})
    for (int type = ROOT; type < NUM_TYPES; ++type)
      if (is_written_filter_type(static_cast<DWORD>(type)) == written)
        map->get_default_filter(static_cast<AREA_TYPE>(type));
}

}  // namespace

void complete_detect_atlas(MAP_READER* reader) {
  Detect_Atlas* map = reader->map;
  number_from_greatest_index(map);
  give_identity(map);
  add_missing_types(map);
  fill_default_filters(map);
  get_default_windetrules(map);
  if (SetupActionPointers(map->action_table, map->first_action())) map->set_changed();
}


DWORD filter_level_bits(const DetectFilter* filter) {
  DWORD type = filter->record.type;
  return area_data[type < static_cast<DWORD>(NUM_TYPES) ? type : DWORD{INVALID}].level_bits;
}
