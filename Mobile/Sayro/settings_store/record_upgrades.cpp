// Upgrades of records read from a settings file, applied as soon as each has been read, so
// that records of older files take the current meaning.
#include "area_types.h"
#include "settings_schema.h"

namespace {

constexpr int BUTTON_CODES = 9;
constexpr int EXTRA_CODES = 7;

// The stored index of the older coding 0..56 of a marker's area type.
constexpr BYTE old_type_stored_index[57] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
    41, 43, 44, 42, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};

// The area type of a stored index; 0 for 61 and more.
DWORD type_of_stored_index(DWORD index) { return index < 61 ? area_type_of_index(index) : 0; }

// An older coding past the table has no stored index: any type.
DWORD stored_index_of_old_type(DWORD old_type) {
  return old_type < sizeof(old_type_stored_index) ? old_type_stored_index[old_type] : TYPE_ANY;
}

bool marker_type_is_kept(const Operation* operation) {
  return operation->op.id == OPERATION_MARKER_BY_INDEX ||
         (operation->op.id == OPERATION_WAIT_KIND && operation->wait.wait_for_object != 0);
}

void upgrade_marker_type(Operation* operation) {
  OPERATION_MARKER& marker = operation->marker;
  if (marker.type == TYPE_NOT_READ) {
    if (!marker_type_is_kept(operation))
      marker.type = 0;
    else
      marker.type = marker.area_type == TYPE_ANY ? TYPE_ANY
                                                 : stored_index_of_old_type(marker.area_type);
  } else if (marker.type != TYPE_ANY) {
    marker.type = type_of_stored_index(marker.type);
  }
}

void rebuild_move_area_types(OPERATION_AREA& area) {
  for (BYTE& entry : area.area_types) entry = 0;
  for (DWORD bit = 0; bit < 64; ++bit)
    if (area.bitfield[bit / 32] & (1u << (bit % 32))) area.area_types[type_of_stored_index(bit)] = 1;
}

void upgrade_condition(OPERATION_KEYTEST& test) {
  if (test.condition == 3 && test.id == 21) {
    test.condition = 2;
    test.id = 10;
  } else if (test.condition == 1 && test.id == 0) {
    test.id = 1;
  }
}

DWORD upgrade_scheme_value(DWORD value) {
  if (value & 0x80000000) {
    DWORD user = value & 0x7FFFFFFF;
    return (user < 99 ? user : 99) + 5;
  }
  return value < 4 ? value : 4;
}

DWORD spread_bit(DWORD word, DWORD bit, DWORD spread) {
  return (word & bit) ? (word & ~bit) | spread : word;
}

void upgrade_old_parameters(Operation* operation) {
  OPERATION_BASE& op = operation->op;
  DWORD param = spread_bit(spread_bit(op.param, 0x1, 0xF00), 0x10000, 0x0F000000);
  DWORD value = spread_bit(op.value, 0x1, 0xF00);
  op.flags = param >> 16;
  op.param = param & 0xFFFF;
  op.value = value & 0xFFFF;
}

void upgrade_old_move(OPERATION_BASE& op) {
  if (op.param == 0) return;
  if (op.param <= 3) {
    op.id = 61;
  } else {
    op.id = 60;
    op.param -= 4;
  }
}

}  // namespace

void upgrade_braille_system_settings(BRAILLE_SCP_RECORD* record) {
  record->mask = 0;
  record->extra_count &= 0xFF00;
  int buttons = record->buttons;
  if (buttons != 0) {
    bool from_zero = buttons == 7 || buttons == 9;
    int first = from_zero ? 0 : 1;
    int last = from_zero ? buttons - 1 : buttons;
    if (last > BUTTON_CODES - 1) last = BUTTON_CODES - 1;
    for (int button = first; button <= last; ++button) record->mask |= record->button[button];
  }
  int taken = 0;
  while (taken < EXTRA_CODES && record->extra[taken] != 0) record->mask |= record->extra[taken++];
  record->extra_count |= taken;
}

void upgrade_default_actions(ReaderSettings* settings) {
  for (List2* item = settings->default_actions_head; item != nullptr; item = item->next) {
    ACTION_RECORD& record = static_cast<Action*>(item)->record;
    if (record.id & 0x01000000) record.id = (record.id & 0xFFFFFF) + 178;
  }
}

void upgrade_action(Action* action) {
  DWORD id = action->record.id;
  DWORD& restore = action->record.restore;
  if (id == 90 || id == 173 || (id >= 394 && id <= 453)) restore &= ~0x10u;
  if (id == 723) restore &= ~0x04000000u;
  if (id == 722) restore |= 0x04000000u;
}

void upgrade_operation(Operation* operation, DWORD file_version) {
  upgrade_marker_type(operation);
  rebuild_move_area_types(operation->area);
  OPERATION_BASE& op = operation->op;
  if (op.id == OPERATION_KEYTEST_KIND) upgrade_condition(operation->keytest);
  if (op.id == OPERATION_CODED_VALUE && (op.param == 1837 || op.param == 1841))
    op.value = upgrade_scheme_value(op.value);
  if (op.id == OPERATION_OLD_PARAMETERS && file_version == 0) upgrade_old_parameters(operation);
  if (op.id == OPERATION_OLD_MOVE) upgrade_old_move(op);
}
