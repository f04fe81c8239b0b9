// Keys in words: layouts, the key-name table, key and command texts, key classes.
#include "key_names.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <new>

#include "qvl_pro_s.h"
#include "utterance.h"

const KEYBOARD_LAYOUT keyboard_layouts[KEYBOARD_LAYOUT_COUNT] = {
    {u"I", 3523, 4, 1, 0, 0, 0, 0},    {u"J", 3527, 3, 1, 0, 1, 0x3A, 0},
    {u"L", 3533, 3, 1, 0, 1, 0x3A, 0}, {u"M", 3536, 3, 1, 0, 1, 0x3A, 0},
    {u"N", 3539, 3, 1, 0, 1, 0x3A, 0}, {u"A", 3502, 11, 1, 0, 1, 0x3A, 0},
    {u"B", 3513, 7, 1, 0, 1, 0x3A, 0}, {u"C", 3520, 3, 1, 0, 1, 0x3A, 0},
    {u"K", 3530, 3, 1, 0, 1, 0x3A, 0},
};

WORD key_name_table[KEY_NAME_ENTRIES];

namespace {

// Scan-code ranges that the built-in table names, each by its own number.
struct CodeRange {
  BYTE first;
  BYTE last;
};
constexpr CodeRange builtin_named[] = {
    {1, 28},    {30, 41},   {43, 53},   {55, 55},   {57, 59},   {61, 83},   {86, 96},
    {111, 111}, {113, 113}, {128, 130}, {156, 157}, {181, 183}, {197, 201}, {203, 203},
    {205, 205}, {207, 211}, {216, 221}, {225, 230}, {239, 239}};
struct NameException {
  BYTE code;
  WORD name;
};
constexpr NameException builtin_exceptions[] = {
    {95, 260}, {96, 261}, {113, 262}, {182, 258}, {239, 259}};

struct ClassRange {
  BYTE first;
  BYTE last;
  DWORD key_class;
};
constexpr ClassRange class_ranges[] = {
    {219, 220, KEY_CLASS_WINDOWS},   {199, 201, KEY_CLASS_CURSOR},
    {203, 203, KEY_CLASS_CURSOR},    {205, 205, KEY_CLASS_CURSOR},
    {207, 209, KEY_CLASS_CURSOR},    {59, 68, KEY_CLASS_FUNCTION},
    {87, 88, KEY_CLASS_FUNCTION},    {221, 221, KEY_CLASS_FUNCTION},
    {15, 15, KEY_CLASS_TAB},         {28, 28, KEY_CLASS_ENTER},
    {156, 156, KEY_CLASS_ENTER},     {57, 57, KEY_CLASS_SPACE},
    {1, 1, KEY_CLASS_ESCAPE},        {14, 14, KEY_CLASS_EDITING},
    {210, 211, KEY_CLASS_EDITING},   {58, 58, KEY_CLASS_LOCK},
    {70, 70, KEY_CLASS_LOCK},        {89, 91, KEY_CLASS_LOCK},
    {197, 197, KEY_CLASS_LOCK},      {2, 13, KEY_CLASS_CHARACTER},
    {16, 27, KEY_CLASS_CHARACTER},   {30, 41, KEY_CLASS_CHARACTER},
    {43, 53, KEY_CLASS_CHARACTER},   {55, 55, KEY_CLASS_CHARACTER},
    {74, 74, KEY_CLASS_CHARACTER},   {78, 78, KEY_CLASS_CHARACTER},
    {86, 86, KEY_CLASS_CHARACTER},   {181, 181, KEY_CLASS_CHARACTER},
    {183, 183, KEY_CLASS_CHARACTER}, {198, 198, KEY_CLASS_BREAK},
    {71, 73, KEY_CLASS_KEYPAD},      {75, 77, KEY_CLASS_KEYPAD},
    {79, 83, KEY_CLASS_KEYPAD},      {95, 127, KEY_CLASS_NO_KEY}};

constexpr DWORD REMAP_LANGUAGE = 1;
constexpr DWORD REMAP_FROM = 86;
constexpr DWORD REMAP_TO = 43;
constexpr int MODIFIER_COUNT = 7;
constexpr int DESCRIPTION_SIZE = 512;
constexpr DWORD PAUSE_ITEM = 0x10007;
constexpr DWORD KEY_END_ITEM = 0x1000A;

WCHAR* modifier_names[MODIFIER_COUNT];
bool modifier_names_fetched = false;
WCHAR* combination_text = nullptr;
WCHAR* command_text = nullptr;

WCHAR* copy_text(const WCHAR* text) {
  size_t length = wcslen(text);
  WCHAR* copy = new (std::nothrow) WCHAR[length + 1];
  if (copy != nullptr) memcpy(copy, text, (length + 1) * sizeof(WCHAR));
  return copy;
}

void free_text(WCHAR** text) {
  delete[] *text;
  *text = nullptr;
}

void fetch_modifier_names() {
  if (modifier_names_fetched) return;
  for (int bit = 0; bit < MODIFIER_COUNT; ++bit)
    modifier_names[bit] = copy_text(qvlpro_GetPromptW(PROMPT_MODIFIER_FIRST + bit));
  modifier_names_fetched = true;
}

// Appends as much of `text` as fits, keeping the terminator.
void append(WCHAR* out, int size, const WCHAR* text) {
  if (text == nullptr) return;
  size_t used = wcslen(out);
  size_t room = static_cast<size_t>(size) - 1 - used;
  size_t length = wcslen(text);
  if (length > room) length = room;
  memcpy(out + used, text, length * sizeof(WCHAR));
  out[used + length] = 0;
}

const WCHAR* prompt_or_null(int number) {
  const WCHAR* text = qvlpro_GetPromptW(number);
  return text != nullptr && text[0] != 0 ? text : nullptr;
}

const WCHAR* command_group(const HOTKEY_COMMAND* row) {
  int number = row->type == NULL_COMMAND_TYPE ? PROMPT_NULL_COMMAND
                                               : PROMPT_COMMAND_SET + static_cast<int>(row->type);
  return qvlpro_GetPromptW(number);
}

}  // namespace

const KEYBOARD_LAYOUT* keyboard_layout(int index) {
  for (const KEYBOARD_LAYOUT& layout : keyboard_layouts) {
    if (layout.letter[0] != u'A' + index) continue;
    if (prompt_or_null(layout.name_prompt) != nullptr) return &layout;
  }
  return &keyboard_layouts[0];
}

int layout_index(const KEYBOARD_LAYOUT* layout) { return layout->letter[0] - u'A'; }

void reset_key_names(bool builtin) {
  memset(key_name_table, 0, sizeof key_name_table);
  if (!builtin) return;
  for (const CodeRange& range : builtin_named)
    for (int code = range.first; code <= range.last; ++code) key_name_table[code] = code;
  for (const NameException& exception : builtin_exceptions)
    key_name_table[exception.code] = exception.name;
}

DWORD remap_scan_code(DWORD scan_code, DWORD language) {
  return language == REMAP_LANGUAGE && scan_code == REMAP_FROM ? REMAP_TO : scan_code;
}

void apply_key_name_remap(DWORD language) {
  if (language == REMAP_LANGUAGE) key_name_table[REMAP_TO] = key_name_table[REMAP_FROM];
}

const WCHAR* key_name(DWORD scan_code) {
  if (scan_code >= KEY_NAME_ENTRIES) return nullptr;
  WORD entry = key_name_table[scan_code];
  if (entry == 0 || entry > KEY_NAME_LAST) return nullptr;
  return prompt_or_null(PROMPT_KEY_FIRST + entry);
}

void describe_scan_code(DWORD scan_code, WCHAR* out, int size) {
  out[0] = 0;
  const WCHAR* name = key_name(scan_code);
  if (name != nullptr) {
    append(out, size, name);
    return;
  }
  // The prompt is a format for one number; anything else in it is shown as it stands.
  WCHAR digits[8];
  _snwprintf(digits, 8, u"%02X", static_cast<unsigned>(scan_code & 0xFF));
  digits[7] = 0;
  const WCHAR* format = qvlpro_GetPromptW(PROMPT_SCAN_CODE);
  const WCHAR* mark = format != nullptr ? wcsstr(format, u"%02X") : nullptr;
  if (mark == nullptr) {
    append(out, size, digits);
    return;
  }
  WCHAR before[DESCRIPTION_SIZE] = {};
  size_t length = static_cast<size_t>(mark - format);
  if (length >= DESCRIPTION_SIZE) length = DESCRIPTION_SIZE - 1;
  memcpy(before, format, length * sizeof(WCHAR));
  append(out, size, before);
  append(out, size, digits);
  append(out, size, mark + 4);
}

const WCHAR* describe_key_combination(const DWORD* key_press) {
  free_text(&combination_text);
  if (key_press == nullptr) return nullptr;
  fetch_modifier_names();
  WCHAR text[DESCRIPTION_SIZE] = {};
  bool any = false;
  for (int bit = 0; bit < MODIFIER_COUNT; ++bit) {
    if ((*key_press & (1u << bit)) == 0) continue;
    if (any) append(text, DESCRIPTION_SIZE, u" + ");
    append(text, DESCRIPTION_SIZE, modifier_names[bit]);
    any = true;
  }
  if (any) append(text, DESCRIPTION_SIZE, u" ");
  WCHAR key[DESCRIPTION_SIZE];
  describe_scan_code(key_scan_code(*key_press), key, DESCRIPTION_SIZE);
  append(text, DESCRIPTION_SIZE, key);
  combination_text = copy_text(text);
  return combination_text;
}

const WCHAR* describe_command(const HOTKEY_COMMAND* row, int name_first) {
  free_text(&command_text);
  if (row == nullptr) return nullptr;
  const WCHAR* group = command_group(row);
  const WCHAR* name = qvlpro_GetPromptW(static_cast<int>(row->prompt));
  if (group == nullptr) group = u"";
  if (name == nullptr) name = u"";
  WCHAR text[DESCRIPTION_SIZE] = {};
  if (!name_first) {
    append(text, DESCRIPTION_SIZE, group);
    append(text, DESCRIPTION_SIZE, u" ");
    append(text, DESCRIPTION_SIZE, name);
  } else {
    append(text, DESCRIPTION_SIZE, name);
    if (wcsstr(name, group) == nullptr) {
      append(text, DESCRIPTION_SIZE, u" ");
      append(text, DESCRIPTION_SIZE, group);
    }
  }
  command_text = copy_text(text);
  return command_text;
}

void release_key_texts() {
  free_text(&combination_text);
  free_text(&command_text);
  for (WCHAR*& name : modifier_names) free_text(&name);
  modifier_names_fetched = false;
}

DWORD key_class_of_scan_code(DWORD scan_code) {
  for (const ClassRange& range : class_ranges)
    if (scan_code >= range.first && scan_code <= range.last) return range.key_class;
  return 0;
}

DWORD key_echo_class(DWORD key_press) {
  DWORD scan_code = key_scan_code(key_press);
  if (scan_code == 0) return 1;
  DWORD key_class = key_class_of_scan_code(scan_code);
  if (key_class == KEY_CLASS_CHARACTER && (key_press & (KEY_CTRL_BITS | KEY_ALT_BITS)) != 0)
    return KEY_CLASS_BREAK;
  return key_class;
}

DWORD speak_key(UString* utterance, DWORD key_press, DWORD class_mask) {
  if (key_press == 0) return 0;
  DWORD key_class = key_echo_class(key_press);
  if (key_class == KEY_CLASS_NO_KEY) return key_class;
  if ((key_class & class_mask) == 0 && (class_mask & KEY_CLASS_ANY_CHOSEN) == 0) return key_class;
  DWORD scan_code = key_scan_code(key_press);
  const WCHAR* name = key_name(scan_code);
  if (scan_code != 0 && name == nullptr) return key_class;
  static const struct {
    DWORD bits;
    int entry;
  } pairs[] = {{KEY_CTRL_BITS, KEY_NAME_CTRL},
               {KEY_SHIFT_BITS, KEY_NAME_SHIFT},
               {KEY_ALT_BITS, KEY_NAME_ALT}};
  for (const auto& pair : pairs) {
    if ((key_press & pair.bits) == 0) continue;
    const WCHAR* modifier = key_name(pair.entry);
    if (modifier != nullptr) utterance->add_text(modifier, 0);
    utterance->add_item(PAUSE_ITEM, 0);
  }
  if (name != nullptr) utterance->add_text(name, 0);
  utterance->add_item(KEY_END_ITEM, 0);
  return key_class;
}
