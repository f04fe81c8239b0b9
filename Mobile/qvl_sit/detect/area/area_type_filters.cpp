// The start-up build of the type sets: each type's own set, its allowed children and
// descendants, the level sets, the nesting of types, and the detectors' sets.
#include "area_types.h"
#include "tagged_file_dump.h"

namespace {

constexpr int REAL_TYPES = NUM_TYPES;   // rows 0..59 take part in the sets
constexpr DWORD VISIT_MARK = 4;         // reader-flags bit used while descending

bool built = false;

bool is_marked(int type) { return (area_data[type].reader_flags & VISIT_MARK) != 0; }
void mark(int type) { area_data[type].reader_flags |= VISIT_MARK; }
void clear_marks() {
  for (int type = 0; type < REAL_TYPES; ++type) area_data[type].reader_flags &= ~VISIT_MARK;
}

// Adds to `row`'s descendants the children of every type reachable from `type` that was not
// visited yet.
void descend(AREA_INFO& row, int type) {
  const AREA_TYPE* children = area_data[type].child_types;
  for (; children != nullptr && *children != INVALID; ++children) {
    if (is_marked(*children)) continue;
    mark(*children);
    or_type_filter(&row.allowed_descendants, &area_data[*children].allowed_children);
    descend(row, *children);
  }
}

void build_descendants() {
  for (int type = 0; type < REAL_TYPES; ++type) {
    clear_marks();
    if (is_marked(type)) continue;
    mark(type);
    AREA_INFO& row = area_data[type];
    or_type_filter(&row.allowed_descendants, &row.allowed_children);
    descend(row, type);
  }
  clear_marks();
}

DWORD nesting_of(const AREA_INFO& row) {
  for (const AREA_TYPE* child = row.child_types; *child != INVALID; ++child)
    if ((area_data[*child].level_bits & row.level_bits) != 0) return 1;
  return 0;
}

void build_detector_sets() {
  for (int detector = DETECTOR_WIN; detector <= DETECTOR_SHAPE; ++detector) {
    DETECTOR_INFO& row = detector_data[detector];
    // FIXME: the detectors exist but the types each of them can produce are listed nowhere yet;
    // a row without a list keeps its set (every type) so that filters are not emptied.
    if (row.types != nullptr) type_filter_from_list(row.types, &row.set);
    for (DETECTOR_TYPE_ENTRY* entry = row.entries; entry != nullptr && entry->types != nullptr;
         ++entry)
      type_filter_from_list(entry->types, &entry->set);
  }
}

// The dump's name of a stored index: the type's name (none for NUM_TYPES).
const char* area_type_name_of_index(DWORD stored_index) {
  return area_data[stored_index < 64 ? area_type_from_index[stored_index] : INVALID].name;
}

}  // namespace

AREA_TYPE area_type_from_index[64];
TYPE_FILTER all_area_types;
TYPE_FILTER level_type_filters[AREA_LEVELS];

DETECTOR_INFO detector_data[DETECTOR_KINDS] = {
    {nullptr, {{0xFFFFFFFF, 0xFFFFFFFF}}, nullptr},
    {nullptr, {{0xFFFFFFFF, 0xFFFFFFFF}}, nullptr},
    {nullptr, {{0xFFFFFFFF, 0xFFFFFFFF}}, nullptr},
    {nullptr, {{0xFFFFFFFF, 0xFFFFFFFF}}, nullptr},
    {nullptr, {{0xFFFFFFFF, 0xFFFFFFFF}}, nullptr},
};

AREA_TYPE area_type_of_index(DWORD stored_index) {
  if (stored_index >= AREA_TYPE_ROWS) return INVALID;
  AREA_TYPE type = area_type_from_index[stored_index];
  // NUM_TYPES is no area's type; it would index the per-type tables out of range.
  return type == NUM_TYPES ? INVALID : type;
}

DWORD stored_index_of_type(int type) {
  return type >= 0 && type < AREA_TYPE_ROWS ? area_data[type].stored_index : 0;
}

void init_area_type_filters() {
  if (built) return;
  for (int type = 0; type < AREA_TYPE_ROWS; ++type)
    area_type_from_index[area_data[type].stored_index] = static_cast<AREA_TYPE>(type);
  all_area_types = zero_filt;
  for (int type = 0; type < REAL_TYPES; ++type) {
    set_type_filter(&area_data[type].own_set, area_data[type].stored_index);
    or_type_filter(&all_area_types, &area_data[type].own_set);
  }
  for (int type = 0; type < REAL_TYPES; ++type)
    type_filter_from_list(area_data[type].child_types, &area_data[type].allowed_children);
  for (int level = 0; level < AREA_LEVELS; ++level) {
    level_type_filters[level] = zero_filt;
    for (int type = 0; type < REAL_TYPES; ++type)
      if (area_data[type].level_bits & (1u << level))
        or_type_filter(&level_type_filters[level], &area_data[type].own_set);
  }
  area_data[CONTAINER].allowed_children = {{0xFFFFFFFF, 0xFFFFFFFF}};
  build_descendants();
  for (int type = 0; type < REAL_TYPES; ++type)
    if (area_data[type].child_types != nullptr)
      area_data[type].nested = nesting_of(area_data[type]);
  build_detector_sets();
  dump_area_type_name = area_type_name_of_index;
  built = true;
}

void close_area_type_filters() { built = false; }

bool area_type_filters_built() { return built; }
