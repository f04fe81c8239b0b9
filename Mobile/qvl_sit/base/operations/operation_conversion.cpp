// Conversions of operations read from older map files, applied when the section closes.
#include "area_types.h"
#include "detect_atlas.h"
#include "operation.h"

namespace {

constexpr DWORD OLD_CODING_LIMIT = 57;

void mark_changed(Detect_Atlas* map) {
  if (map != nullptr) map->set_changed();
}

bool keeps_marker_type(const Operation* operation) {
  DWORD kind = operation->op.id;
  return kind == OPERATION_MARKER_BY_INDEX ||
         (kind == OPERATION_WAIT_KIND && operation->wait.wait_for_object);
}

void convert_area_type(Operation* operation, Detect_Atlas* map) {
  OPERATION_MARKER& marker = operation->marker;
  if (marker.type == TYPE_NOT_READ) {
    if (keeps_marker_type(operation)) {
      marker.type = marker.area_type == TYPE_ANY ? TYPE_ANY
                                                 : area_type_from_old_coding(marker.area_type);
      mark_changed(map);
    } else {
      marker.type = INVALID;
    }
  } else if (marker.type != TYPE_ANY) {
    marker.type = area_type_of_index(marker.type);
  }
}

void set_area_types_from_bitfield(OPERATION_AREA& area) {
  for (BYTE& byte : area.area_types) byte = 0;
  for (DWORD index = 0; index < 64; ++index) {
    DWORD word = area.bitfield[index / 32];
    if (word & (1u << (index % 32))) area.area_types[area_type_of_index(index)] = 1;
  }
}

void convert_key_test(OPERATION_KEYTEST& test, Detect_Atlas* map) {
  if (test.condition == 3 && test.id == 21) {
    test.condition = 2;
    test.id = 10;
    mark_changed(map);
  } else if (test.condition == 1 && test.id == 0) {
    test.id = 1;
    mark_changed(map);
  }
}

void convert_old_parameters(OPERATION_BASE& op, Detect_Atlas* map) {
  DWORD param = op.param;
  DWORD value = op.value;
  if (param & 1) param = (param & ~1u) | 0xF00;
  if (param & 0x10000) param = (param & ~0x10000u) | 0x0F000000;
  if (value & 1) value = (value & ~1u) | 0xF00;
  op.flags = param >> 16;
  op.param = param & 0xFFFF;
  op.value = value & 0xFFFF;
  mark_changed(map);
}

void convert_old_move(OPERATION_BASE& op, Detect_Atlas* map) {
  if (op.param <= 3) {
    op.id = 61;
  } else {
    op.id = 60;
    op.param -= 4;
  }
  mark_changed(map);
}

}  // namespace

DWORD area_type_from_old_coding(DWORD old_type) {
  if (old_type <= 11) return old_type;
  if (old_type <= 26) return old_type + 1;
  if (old_type <= 38) return old_type + 3;
  if (old_type == 39) return 43;
  if (old_type == 40) return 44;
  if (old_type == 41) return 42;
  if (old_type < OLD_CODING_LIMIT) return old_type + 3;
  return INVALID;
}

void fix_old_operation(Operation* operation, Detect_Atlas* map) {
  convert_area_type(operation, map);
  set_area_types_from_bitfield(operation->area);
  if (operation->mult.multcount > MULTIPLE_OPERATIONS)
    operation->mult.multcount = MULTIPLE_OPERATIONS;
  OPERATION_BASE& op = operation->op;
  if (op.id == OPERATION_KEYTEST_KIND) convert_key_test(operation->keytest, map);
  if (op.id == OPERATION_CODED_VALUE && (op.param == 1837 || op.param == 1841))
    op.value = decode_operation_value(op.value);
  if (op.id == OPERATION_OLD_PARAMETERS && map != nullptr && map->file_version < 1)
    convert_old_parameters(op, map);
  if (op.id == OPERATION_OLD_MOVE && op.param != 0) convert_old_move(op, map);
}

void convert_old_attribute_word(OPERATION_ATTRIBUTES* attributes, DWORD word) {
  attributes->weight = (word & 16) ? 2 : (word & 8) ? 3 : 1;
  attributes->underline = (word & 2) ? 2 : (word & 32) ? 3 : 1;
  attributes->strikethrough = (word & 4) ? 2 : 1;
  attributes->italics = (word & 1) ? 2 : 1;
}

void convert_old_attribute_mask(OPERATION_ATTRIBUTES* attributes, DWORD mask) {
  if (!(mask & (8 | 16))) attributes->weight = 0xFF;
  if (!(mask & 1)) attributes->italics = 0xFF;
  if (!(mask & (2 | 32))) attributes->underline = 0xFF;
  if (!(mask & 4)) attributes->strikethrough = 0xFF;
}
