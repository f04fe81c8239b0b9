#include "detect_atlas.h"

#include "heap_strings.h"

namespace {

constexpr DWORD VGROUP_SCAN_DEFAULT = 12;
constexpr DWORD VGROUP_SCAN_BUTTON_DEFAULT = 15;
constexpr DWORD ROOT_DETECTORS = 0x11;

DAC make_dac_defaults() {
  DAC dac = {};
  dac.detect_old_menubar = 1;
  dac.DOS_cursor = 0;
  dac.flags = 1;
  dac.min_height = 5;
  dac.max_height = 0;
  dac.min_width = 5;
  dac.max_width = 0;
  dac.sheet = 0;
  // FIXME: the label-scan rules' defaults come with the labels.
  for (DWORD& word : dac.vgroup_scan) word = VGROUP_SCAN_DEFAULT;
  dac.vgroup_scan[VGROUP_SCAN_BUTTON] = VGROUP_SCAN_BUTTON_DEFAULT;
  dac.base_flags = 0xF;
  dac.graphic_language = 0;
  dac.java_event_off_filter = 0;
  return dac;
}

}  // namespace

const DAC DAC_defaults = make_dac_defaults();

Atlas::Atlas() : List2(nullptr, nullptr) { NewString(&version_text, u"V1"); }

Atlas::~Atlas() {
  DeleteString(&name);
  DeleteString(&version_text);
  DeleteString(&app_notes);
  DeleteString(&tech_notes);
  if (linked_map != nullptr && linked_map->linked_map == this) linked_map->linked_map = nullptr;
}

void Atlas::set_changed() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  SystemTimeToFileTime(&now, &time_changed);
  flags |= ATLAS_CHANGED;
  if (linked_map != nullptr) {
    linked_map->flags |= ATLAS_CHANGED;
    linked_map->time_changed = time_changed;
  }
}

Detect_Atlas::Detect_Atlas() : settings(DAC_defaults) {
  flags |= ATLAS_DETECTION;
  settings.all_types = all_area_types;
}

Detect_Atlas::~Detect_Atlas() {
  // FIXME: the detection rules, the map lists and the detect_lock come with the maps.
  delete_action_list(&actions_head, &actions_tail);
  while (filters.first != nullptr) delete_filter(first_filter());
  DeleteString(&base_map_name);
  DeleteString(&script_path);
  for (WCHAR*& name_of_context : context_names) DeleteString(&name_of_context);
}

DetectFilter* Detect_Atlas::FirstType(AREA_TYPE type) const {
  for (DetectFilter* filter = first_filter(); filter != nullptr; filter = filter->next_filter())
    if (filter->record.type == static_cast<DWORD>(type)) return filter;
  return nullptr;
}

DetectFilter* Detect_Atlas::get_default_filter(AREA_TYPE type) {
  if (type < 0 || type >= NUM_TYPES) return nullptr;
  if (default_filters[type] != nullptr) return default_filters[type];
  DetectFilter* filter = FirstType(type);
  if (filter == nullptr) {
    filter = new DetectFilter(type, u"Default Filter", this);
    if (filter == nullptr) return nullptr;
    if (type == ROOT) filter->record.detector = ROOT_DETECTORS;
    filter->index = next_filter_index++;
  }
  default_filters[type] = filter;
  return filter;
}

DetectFilter* Detect_Atlas::find_DetectFilter(const DetectFilter* filter) const {
  for (DetectFilter* own = first_filter(); own != nullptr; own = own->next_filter())
    if (own->compare(filter)) return own;
  return nullptr;
}

void Detect_Atlas::forget_default_filter(const DetectFilter* filter) {
  for (DetectFilter*& cached : default_filters)
    if (cached == filter) cached = nullptr;
}
