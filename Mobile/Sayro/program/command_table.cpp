// The rows of the command tables, built once from compact descriptions.
#include "command_table.h"
#include "option_prompts.h"

#include <cstdio>
#include <new>

namespace {

constexpr DWORD mode(int m) { return 1u << m; }
constexpr DWORD MODES_0_1 = mode(0) | mode(1);
constexpr DWORD MODES_0_10 = mode(0) | mode(10);
constexpr DWORD MODES_1_10 = mode(1) | mode(10);
constexpr DWORD MODES_0_1_10 = mode(0) | mode(1) | mode(10);
constexpr DWORD NONE = NO_SCAN_CODE;
constexpr DWORD TYPE_DEFAULT = 19;
constexpr DWORD TYPE_KEYS = 13;
constexpr DWORD TYPE_SYSTEM = 16;
constexpr DWORD TYPE_DYNAMIC = 17;
constexpr DWORD TYPE_READING_CURSOR = 23;
constexpr int NAME_CHARS = 32;

struct RowSpec {
  DWORD id;
  LONG kind;
  DWORD command;
  DWORD modes;
  DWORD modifiers;
  DWORD scan;
  DWORD second_scan;
  DWORD flags;
  DWORD type;
  const char* name;
};

// The rows that are not one of the three keypad series.
const RowSpec leading_rows[] = {
    {934, 5, 652, MODES_0_1, 0, 219, NONE, 1, TYPE_DEFAULT, "CMD_SMART_quorvel"},
    {935, 5, 657, mode(0), 0, 60, NONE, 1, TYPE_DEFAULT, "CMD_SMART_incoming_call"},
};

const RowSpec trailing_rows[] = {
    {933, 9, 933, mode(2), 0, 1, NONE, 1, TYPE_DEFAULT, "CMD_CONT_EXIT_BUTTON"},
    {0, -1, 0, mode(2), 0, NONE, NONE, 8, COMMAND_TYPE_NULL, nullptr},
    {398, 5, 91, MODES_1_10, 0, 208, NONE, 0, TYPE_READING_CURSOR, "CMD_VF_NEXT_LINE"},
    {399, 5, 92, MODES_1_10, 0, 200, NONE, 0, TYPE_READING_CURSOR, "CMD_VF_PREVIOUS_LINE"},
    {400, 5, 93, MODES_1_10, 0, 205, NONE, 0, TYPE_READING_CURSOR, "CMD_VF_RIGHT"},
    {401, 5, 94, MODES_1_10, 0, 203, NONE, 0, TYPE_READING_CURSOR, "CMD_VF_LEFT"},
    {501, 5, 154, mode(1), 0, 28, NONE, 0, 2, "CMD_VF_INTERACT_WITH_CONTROL"},
    {419, 5, 333, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_UP"},
    {420, 5, 334, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_DOWN"},
    {421, 5, 335, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_LEFT"},
    {422, 5, 336, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_RIGHT"},
    {426, 5, 340, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_HOME"},
    {427, 5, 341, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_END"},
    {416, 5, 330, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_ENTER"},
    {434, 5, 348, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_SPACE"},
    {681, 5, 375, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_LEFT_CLICK"},
    {682, 5, 376, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_RIGHT_CLICK"},
    {683, 5, 377, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_DBL_LEFT_CLICK"},
    {684, 5, 378, MODES_0_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_DBL_RIGHT_CLICK"},
    {428, 5, 342, mode(0), 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_PAGE_UP"},
    {429, 5, 343, mode(0), 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_PAGE_DOWN"},
    {417, 5, 331, mode(0), 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_TAB"},
    {418, 5, 332, mode(0), 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_SHIFT_TAB"},
    {430, 5, 344, mode(0), 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_CTRL_TAB"},
    {431, 5, 345, mode(0), 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_CTRL_SHIFT_TAB"},
    {423, 5, 337, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_ESCAPE"},
    {424, 5, 338, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_BACKSPACE"},
    {425, 5, 339, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_DELETE"},
    {432, 5, 346, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_WINDOWS"},
    {433, 5, 347, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_APPLICATION"},
    {435, 5, 349, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_ALT"},
};

const RowSpec closing_rows[] = {
    {446, 5, 360, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_PLUS"},
    {447, 5, 361, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_MINUS"},
    {448, 5, 362, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_SLASH"},
    {449, 5, 363, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_ASTERISK"},
    {450, 5, 364, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_POINT"},
};

const RowSpec final_rows[] = {
    {738, 5, 492, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_CTRL_HOME"},
    {739, 5, 493, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_KEYS, "CMD_KEY_CTRL_END"},
    {768, 5, 518, MODES_0_10, 16, NONE, NONE, 1, TYPE_SYSTEM, "CMD_GUI_ALT"},
    {828, 6, 828, MODES_0_1_10, 16, 30, NONE, 0x401, TYPE_SYSTEM, "CMD_ALT_MENU"},
    {795, 5, 545, MODES_0_10, 0, NONE, NONE, 1, TYPE_SYSTEM, "CMD_GUI_ALT_TAB"},
    {796, 6, 796, MODES_0_1_10, 16, 28, NONE, 1, TYPE_SYSTEM, "CMD_GUI_CLOSE"},
    {832, 5, 578, MODES_0_1_10, 0, NONE, NONE, 1, 8, "CMD_SYSTEM_STATUS"},
};

// Text entry: the default row of mode 8 posts the key messages to the reader window; the
// editing keys are on the simulated keypad.
const RowSpec text_entry_rows[] = {
    {0, COMMAND_KIND_CHARACTER, 0, mode(8), 0, NONE, NONE, 4, COMMAND_TYPE_NULL, nullptr},
    {239, 7, 239, mode(8), 0, 203, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_LEFT"},
    {240, 7, 240, mode(8), 0, 205, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_RIGHT"},
    {241, 7, 241, mode(8), 0, 199, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_START"},
    {242, 7, 242, mode(8), 0, 207, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_END"},
    {243, 7, 243, mode(8), 0, 14, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_BACKSPACE"},
    {244, 7, 244, mode(8), 0, 211, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_DELETE"},
    {245, 7, 245, mode(8), 0, 28, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_ACCEPT"},
    {246, 7, 246, mode(8), 0, 1, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_CANCEL"},
    {250, 7, 250, mode(8), 0, 200, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_READ_TEXT"},
    {254, 7, 254, mode(8), 0, 208, NONE, 1, TYPE_DEFAULT, "CMD_TEXT_ENTRY_READ_CHARACTER"},
};
static_assert(sizeof text_entry_rows / sizeof text_entry_rows[0] == TEXT_ENTRY_ROWS);

// The 21 keypad keys of the parameter modes, in row order, with their scan codes.
struct KeypadKey {
  const char* suffix;
  DWORD scan;
  DWORD second_scan;         // mode 16
  DWORD second_scan_mode19;  // mode 19
};
const KeypadKey keypad[] = {
    {"home", 219, NONE, NONE}, {"left_soft", 59, NONE, NONE}, {"back", 1, NONE, NONE},
    {"right_soft", 60, NONE, NONE}, {"0", 11, 11, 11},      {"1", 2, 16, 17},
    {"2", 3, 17, 18},          {"3", 4, 18, 19},            {"4", 5, 31, 31},
    {"5", 6, 32, 32},          {"6", 7, 33, 33},            {"7", 8, 44, 45},
    {"8", 9, 45, 46},          {"9", 10, 46, 47},           {"up", 200, NONE, NONE},
    {"down", 208, NONE, NONE}, {"left", 203, NONE, NONE},   {"right", 205, NONE, NONE},
    {"enter", 28, NONE, NONE}, {"star", 66, NONE, NONE},    {"hash", 67, NONE, NONE},
};
constexpr int KEYPAD_KEYS = sizeof keypad / sizeof keypad[0];

HOTKEY_COMMAND rows[COMMAND_TABLE_ROWS];
HOTKEY_COMMAND dynamic_rows[DYNAMIC_COMMAND_ROWS];
HOTKEY_COMMAND describe_row;
// The keypad series, the dynamic rows, CMD_KEY_0..9 and CMD_KEY_CUSTOM1..10.
char generated_names[3 * KEYPAD_KEYS + DYNAMIC_COMMAND_ROWS + 20][NAME_CHARS];
int generated_count = 0;
bool filled = false;

const char* generated_name(const char* prefix, const char* suffix) {
  char* name = generated_names[generated_count++];
  snprintf(name, NAME_CHARS, "%s%s", prefix, suffix);
  return name;
}

void set_key(DWORD* key, DWORD modifiers, DWORD scan) {
  const DWORD words[6] = {modifiers, scan, SAME_MODIFIERS, NO_SCAN_CODE, SAME_MODIFIERS, NO_SCAN_CODE};
  for (int i = 0; i < 6; ++i) key[i] = words[i];
}

HOTKEY_COMMAND row_of(const RowSpec& spec) {
  HOTKEY_COMMAND row{};
  row.mode_mask = spec.modes;
  row.kind = spec.kind;
  row.command = spec.command;
  set_key(row.default_key_a, spec.modifiers, spec.scan);
  set_key(row.default_key_b, 0, spec.second_scan);
  row.flags = spec.flags;
  row.type = spec.type;
  row.prompt = NO_PROMPT;
  row.selected_binding = -1;
  row.command_id = spec.id;
  row.name = spec.name;
  const DWORD further[5] = {0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0};
  for (int i = 0; i < 5; ++i) row.further[i] = further[i];
  return row;
}

int add_rows(int at, const RowSpec* specs, int count) {
  for (int i = 0; i < count; ++i) rows[at++] = row_of(specs[i]);
  return at;
}

// One keypad series: `ids[k]` and `operations[k]` per key; kind 6 rows run their own id.
int add_keypad_series(int at, DWORD modes, const char* prefix, DWORD first_id,
                      DWORD first_operation, int second_keys) {
  for (int k = 0; k < KEYPAD_KEYS; ++k) {
    DWORD second = second_keys == 16 ? keypad[k].second_scan
                   : second_keys == 19 ? keypad[k].second_scan_mode19 : NONE;
    RowSpec spec = {first_id + k, 5, first_operation + k, modes, 0, keypad[k].scan, second,
                    1, TYPE_DEFAULT, generated_name(prefix, keypad[k].suffix)};
    rows[at++] = row_of(spec);
  }
  return at;
}

// Mode 19: home, star and hash run operations, the others are special commands of their own id.
void finish_parameter_series(int first) {
  for (int k = 0; k < KEYPAD_KEYS; ++k) {
    HOTKEY_COMMAND& row = rows[first + k];
    row.kind = COMMAND_KIND_SPECIAL;
    row.command = row.command_id;
  }
  rows[first].kind = COMMAND_KIND_OPERATION;
  rows[first].command = 648;
  rows[first + KEYPAD_KEYS - 2].kind = COMMAND_KIND_OPERATION;
  rows[first + KEYPAD_KEYS - 2].command = 656;
  rows[first + KEYPAD_KEYS - 1].kind = COMMAND_KIND_OPERATION;
  rows[first + KEYPAD_KEYS - 1].command = 649;
}

int add_numbered(int at, const char* prefix, DWORD first_id, DWORD first_operation, int count) {
  for (int i = 0; i < count; ++i) {
    char suffix[8];
    snprintf(suffix, sizeof suffix, "%d", i + (first_id == 436 ? 0 : 1));
    RowSpec spec = {first_id + i, 5, first_operation + i, MODES_0_1_10, 0, NONE, NONE, 1,
                    TYPE_KEYS, generated_name(prefix, suffix)};
    rows[at++] = row_of(spec);
  }
  return at;
}

void fill_command_table() {
  int at = add_rows(0, leading_rows, 2);
  at = add_keypad_series(at, mode(16), "CMD_SMART_", 849, 585, 16);
  at = add_keypad_series(at, mode(17), "CMD_SMART_EXT_", 870, 606, 0);
  int parameter_rows = at;
  at = add_keypad_series(at, mode(19), "CMD_SMART_PARAM_", 912, 0, 19);
  finish_parameter_series(parameter_rows);
  at = add_rows(at, trailing_rows, sizeof trailing_rows / sizeof trailing_rows[0]);
  at = add_numbered(at, "CMD_KEY_", 436, 350, 10);
  at = add_rows(at, closing_rows, sizeof closing_rows / sizeof closing_rows[0]);
  at = add_numbered(at, "CMD_KEY_CUSTOM", 451, 365, 10);
  at = add_rows(at, final_rows, sizeof final_rows / sizeof final_rows[0]);
  add_rows(at, text_entry_rows, TEXT_ENTRY_ROWS);
}

void fill_dynamic_table() {
  for (int i = 0; i < DYNAMIC_COMMAND_ROWS; ++i) {
    bool first_block = i < 20;
    DWORD id = first_block ? 808 + i : 972 + (i - 20);
    DWORD operation = first_block ? 558 + i : 666 + (i - 20);
    char suffix[8];
    snprintf(suffix, sizeof suffix, "%d", i + 1);
    RowSpec spec = {id, 5, operation, MODES_0_1_10, 0, NONE, NONE, 1, TYPE_DYNAMIC,
                    generated_name("CMD_DYNAMIC_", suffix)};
    dynamic_rows[i] = row_of(spec);
  }
}

void fill_describe_row() {
  RowSpec spec = {0, COMMAND_KIND_KEY_DESCRIPTION, 0, mode(12), 0, NONE, NONE, 5,
                  COMMAND_TYPE_NULL, nullptr};
  describe_row = row_of(spec);
  describe_row.prompt = 1060;
}

// An operation row is named by its operation's spoken name (the key statistics and the key
// descriptions say it); the other rows keep no name. Done last: the parameter series changes
// the kinds of its rows after they were made.
void name_operation_rows(HOTKEY_COMMAND* table, int count) {
  for (int i = 0; i < count; ++i)
    if (table[i].kind == COMMAND_KIND_OPERATION)
      table[i].prompt = static_cast<DWORD>(option_prompt::ACTION_NAME) + table[i].command;
}

void fill_once() {
  if (filled) return;
  filled = true;
  fill_command_table();
  fill_dynamic_table();
  fill_describe_row();
  name_operation_rows(rows, COMMAND_TABLE_ROWS);
  name_operation_rows(dynamic_rows, DYNAMIC_COMMAND_ROWS);
}

}  // namespace

HOTKEY_COMMAND* command_table() {
  fill_once();
  return rows;
}
HOTKEY_COMMAND* dynamic_command_table() {
  fill_once();
  return dynamic_rows;
}
HOTKEY_COMMAND* key_describe_row() {
  fill_once();
  return &describe_row;
}

bool is_command_table_row(const HOTKEY_COMMAND* row) {
  fill_once();
  return (row >= rows && row < rows + COMMAND_TABLE_ROWS) ||
         (row >= dynamic_rows && row < dynamic_rows + DYNAMIC_COMMAND_ROWS) || row == &describe_row;
}

DWORD default_key_press(const HOTKEY_COMMAND& row, int second) {
  const DWORD* key = second ? row.default_key_b : row.default_key_a;
  if (key[1] == NO_SCAN_CODE) return 0;
  DWORD modifiers = key[0] == SAME_MODIFIERS ? 0 : key[0];
  return key_press_of(modifiers & 0x7F, key[1] & 0xFF);
}

void free_bindings(HOTKEY_COMMAND& row) {
  delete[] row.bindings;
  row.bindings = nullptr;
  row.binding_count = 0;
}

bool allocate_bindings(HOTKEY_COMMAND& row, LONG count) {
  free_bindings(row);
  if (count <= 0) return true;
  row.bindings = new (std::nothrow) DWORD[count * BINDING_WORDS]();
  if (row.bindings == nullptr) return false;
  row.binding_count = count;
  return true;
}

void bind_default_keys(HOTKEY_COMMAND* table, int count) {
  for (int i = 0; i < count; ++i) {
    HOTKEY_COMMAND& row = table[i];
    DWORD keys[2] = {default_key_press(row, 0), default_key_press(row, 1)};
    LONG wanted = (keys[0] != 0) + (keys[1] != 0);
    if (!allocate_bindings(row, wanted)) continue;
    LONG at = 0;
    for (DWORD key : keys)
      if (key != 0) row.bindings[BINDING_WORDS * at++ + 2] = key;
  }
}
