#include "map_file_defaults.h"

#include <string.h>

#include "det_rule.h"
#include "detect_filter.h"
#include "heap_strings.h"
#include "patterns.h"

namespace {

constexpr DWORD ROOT_DETECTORS = 0x11;

// The filter that get_default_filter makes for the type, in no map.
void make_fresh(DetectFilter* fresh, AREA_TYPE type) {
  fresh->record.type = type;
  fresh->record.label = area_data[type].filter_label;
  fresh->restrict_types();
  SetString(&fresh->name, u"Default Filter");
  if (type == ROOT) fresh->record.detector = ROOT_DETECTORS;
}

AREA_TYPE checked_type(DWORD type) {
  return type < static_cast<DWORD>(NUM_TYPES) ? static_cast<AREA_TYPE>(type) : INVALID;
}

}  // namespace

const MAP_RULE_FAMILY map_rule_families[4] = {
    {RULE_TYPE_WINDOW, 0}, {RULE_TYPE_SHAPE, 0}, {RULE_TYPE_SHAPE, 1}, {RULE_TYPE_SITUATION, 0}};

void take_fresh_default_filter(DetectFilter* filter, AREA_TYPE type) {
  DetectFilter fresh(nullptr);
  make_fresh(&fresh, checked_type(type));
  DWORD* words;
  memcpy(&words, &filter->record.colour_rule.colours, sizeof words);
  delete[] words;
  filter->record = fresh.record;
  SetString(&filter->name, fresh.name);
}

int is_fresh_default_filter(const DetectFilter* filter) {
  DetectFilter fresh(nullptr);
  make_fresh(&fresh, checked_type(filter->record.type));
  return compare_filter_records(&fresh.record, &filter->record) &&
         compare_string(fresh.name, filter->name);
}
