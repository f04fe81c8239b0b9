// Writing an operation: the base record, then the records its kind stores.
#include "area_types.h"
#include "operation.h"

namespace {

constexpr WORD OPERATION_SECTION = 25;
constexpr DWORD CODED_PARAMS[] = {1837, 1841};

bool has_coded_value(const OPERATION_BASE& op) {
  return op.id == OPERATION_CODED_VALUE &&
         (op.param == CODED_PARAMS[0] || op.param == CODED_PARAMS[1]);
}

// The marker record with its area type written as the type's stored index (the form in
// which field 1727 is read back); for kinds 25 and 34 the older field takes the same value.
OPERATION_MARKER marker_by_stored_index(const OPERATION_MARKER& marker, bool older_field_too) {
  OPERATION_MARKER stored = marker;
  if (stored.type != TYPE_ANY) stored.type = stored_index_of_type(static_cast<int>(marker.type));
  if (older_field_too) stored.area_type = stored.type;
  return stored;
}

void rebuild_area_bitfield(OPERATION_AREA& area) {
  TYPE_FILTER bits = zero_filt;
  for (int type = 0; type < NUM_TYPES; ++type) {
    DWORD index = stored_index_of_type(type);
    if (area.area_types[type] == 0 || index == 0) continue;
    TYPE_FILTER own;
    set_type_filter(&own, index);
    or_type_filter(&bits, &own);
  }
  area.bitfield[0] = bits.x[0];
  area.bitfield[1] = bits.x[1];
}

template <size_t rows, class Record>
void write_record(void* file, const ATLAS_LINE (&table)[rows], const Record& record) {
  WriteSetData(file, table, static_cast<int>(rows), &record);
}

}  // namespace

void Operation::Save(void* file) {
  WriteSection(file, OPERATION_SECTION);
  OPERATION_BASE base = op;
  if (has_coded_value(base)) base.value = encode_operation_value(base.value);
  write_record(file, operation_lines, base);
  const DWORD kind = op.id;
  if (kind == OPERATION_MULTIPLE_KIND) write_record(file, operation_multiple_lines, mult);
  if (kind == OPERATION_MARKER_KIND)
    write_record(file, operation_marker_lines, marker_by_stored_index(marker, false));
  if (kind == OPERATION_MARKER_BY_INDEX || (kind == OPERATION_WAIT_KIND && wait.wait_for_object))
    write_record(file, operation_marker_lines, marker_by_stored_index(marker, true));
  if (kind == OPERATION_AREA_KIND) {
    rebuild_area_bitfield(area);
    write_record(file, operation_area_lines, area);
  }
  if (kind == OPERATION_ATTRIBUTES_KIND || kind == OPERATION_ATTRIBUTES_KIND2)
    write_record(file, operation_attribute_lines, attr);
  if (kind == OPERATION_KEYTEST_KIND) write_record(file, operation_keytest_lines, keytest);
  if (kind == OPERATION_WAIT_KIND) write_record(file, operation_wait_lines, wait);
  WriteSectionEnd(file);
}
