// Options: reader settings that operations, the parameter-adjust mode and the spoken settings
// menu read, set, step, toggle and announce by a small number, the option id. Operations in
// maps and settings files carry these ids in their `param`, so the numbers are fixed; ids of
// 1000 and above are also the field ids of the settings that hold them. Two constant tables
// describe the options and the operation types. Reader thread only; nothing reports an error.
#pragma once

#include <windows.h>

class Operation;
class UString;

// ---- The option table ----

// Kind bits of an option.
constexpr DWORD OPTION_NUMERIC = 1;       // a number between a minimum and a maximum
constexpr DWORD OPTION_LIST = 2;          // an index into the value prompts
constexpr DWORD OPTION_TEMPORARY = 4;     // the operations engine may apply it for one operation
constexpr DWORD OPTION_PART_AND_BIT = 8;  // addressed by a part and a bit (attributes)

struct OPTION_INFO {
  DWORD kind;
  DWORD option_id;
  DWORD name_prompt;
  DWORD count;                // values of a list option; 0 for a numeric one
  const DWORD* value_prompts; // `count` prompts, or null
};
constexpr int OPTION_ROWS = 70;
extern const OPTION_INFO option_info[OPTION_ROWS];

// The option ids the code handles by itself.
enum OPTION_ID : DWORD {
  OPTION_UNKNOWN = 0,
  OPTION_VOLUME = 1,
  OPTION_SPEED = 2,
  OPTION_MAGNIFY_ON = 3,  // the magnifier's display switch, bit 26 of the global mag_flags
  OPTION_MAGNIFY_XY = 7,
  OPTION_VF_LOCK = 8,
  OPTION_VF_REMEMBER = 9,
  OPTION_SYNTH_INDEX = 10,
  OPTION_VF_AUTO_SWITCH = 14,
  OPTION_MODE = 16,
  OPTION_SPEECH_ON = 17,
  OPTION_VF_AUTO_SCROLL = 18,
  OPTION_VF_STICKY_INTERACTIVE = 19,
  OPTION_ATTRIBUTE = 20,
  OPTION_NETWORK_CONNECTED = 21,
  OPTION_EXTERNAL_POWER = 22,
  OPTION_BATTERY_PERCENT = 23,
  OPTION_BACKUP_BATTERY_PERCENT = 24,
  OPTION_VOLUME_PERCENT = 25,
  OPTION_STORAGE_AVAILABLE = 26,
  OPTION_PROGRAM_MEMORY_AVAILABLE = 27,
  OPTION_BATTERY_LIFETIME = 28,
  OPTION_SPEAK_MODE = 30,
  OPTION_PUNCTUATION = 31,
  OPTION_CAPS = 32,
  OPTION_VF_SELECT = 33,
  OPTION_CHAR_ECHO = 1124,
  OPTION_COLUMNS = 1126,
  OPTION_LANGUAGE = 1164,
  OPTION_MAGNIFY_X = 1215,
  OPTION_MAGNIFY_Y = 1216,
  OPTION_MONITOR_MARKERS = 1750,
  OPTION_VERBOSITY = 1837,
  OPTION_SPEECH_WHEN_PHONE_LOCKED = 2912,
  OPTION_VERBOSE_ALPHABET = 2913,
  OPTION_AUTO_SPEECH = 2916,
};

// The row of the id; the OP_PARAM_UNKNOWN row (the last) for an id in no row.
const OPTION_INFO* option_info_row(DWORD option_id);
// The prompt of a value of an option; `null` for a value outside the list and for languages.
DWORD option_value_name(LONG value, DWORD option_id);

// ---- The operation-type table ----

// Flags of an operation type.
constexpr DWORD OPTYPE_PARAMETER = 0x1;
constexpr DWORD OPTYPE_OPTION_VALUE = 0x2;
constexpr DWORD OPTYPE_TEXT = 0x4;
constexpr DWORD OPTYPE_TEXT_FILTER = 0x10;
constexpr DWORD OPTYPE_ATTRIBUTE_BITS = 0x80;
constexpr DWORD OPTYPE_MARKER = 0x100;
constexpr DWORD OPTYPE_MOVE_AREA_SET = 0x200;
constexpr DWORD OPTYPE_KEY = 0x400;
constexpr DWORD OPTYPE_CONDITION = 0x800;
constexpr DWORD OPTYPE_BRAILLE_HOOK = 0x2000;
constexpr DWORD OPTYPE_TEMPORARY_OPTION = 0x4000;
constexpr DWORD OPTYPE_NO_SCROLL = 0x10000;
constexpr DWORD OPTYPE_OPTION = 0x20000;
constexpr DWORD OPTYPE_OPERATION_TEXT = 0x40000;

struct OPERATION_TYPE_INFO {
  DWORD flags;
  const DWORD* allowed;  // zero-terminated parameter values, or null
  LONG minimum;
  LONG maximum;
};
constexpr int OPERATION_TYPES = 83;
extern const OPERATION_TYPE_INFO operation_type_info[OPERATION_TYPES];

// The row of a type; null beyond the table.
const OPERATION_TYPE_INFO* operation_type_row(DWORD type);
// The first allowed parameter, else the minimum; 0 beyond the table.
LONG operation_default_parameter(DWORD type);
// The name prompt of types 1..82; 0 for others.
DWORD operation_type_name_prompt(DWORD type);

// ---- Table functions over operations ----

DWORD option_value_prompt(LONG parameter, DWORD type);
DWORD operation_option_kind(const Operation* operation);
DWORD operation_option_count(const Operation* operation);
LONG operation_list_value(const Operation* operation, int index);
LONG operation_option_minimum(const Operation* operation);
LONG operation_option_maximum(const Operation* operation);
LONG operation_value_offset(const Operation* operation);
// Fits the stored value to the option: into `result` when given (the operation untouched),
// else into the operation.
void operation_value_in_range(Operation* operation, LONG* result);
// New heap texts (DeleteString).
WCHAR* parameter_value_text(LONG parameter, DWORD type);
WCHAR* operation_parameter_text(const Operation* operation, LONG parameter);
WCHAR* option_value_text(LONG value, DWORD option_id);
WCHAR* operation_value_text(const Operation* operation, LONG value);

// ---- The focus and the system state ----

// 0 text, 1 label, 2 menu, 3 document, 4 virtual focus: the attribute part at the focus.
DWORD focus_text_kind();
DWORD focus_mode_code(DWORD kind, DWORD flags);
DWORD focus_mode_prompt(DWORD kind, DWORD flags);
DWORD focus_mode_code_prompt(DWORD code);

// An attribute word of the current record, with the twin's when the dialogs' copy of the
// record is the twin of the current one. Each word is a low and a high 16-bit field.
struct ATTRIBUTE_WORD {
  DWORD mask;  // 0: no such attribute
  WORD* word;  // the low half, in the reader's record; null without a current record
  WORD* twin;  // the same word in the twin record, or null
};
ATTRIBUTE_WORD attribute_word(DWORD part, DWORD bit);
DWORD read_attribute_word(const WORD* word);
void write_attribute_word(WORD* word, DWORD value);

// The status readings of options 21..28: true with the first value (and a second one, or -1).
bool system_status_value(DWORD option_id, LONG* first, LONG* second);

// ---- The option operations ----

// The voice role every caller passes to get_option.
constexpr DWORD OPTION_VOICE_ROLE = 4;
int get_option(DWORD option_id, LONG* value, DWORD voice_role, DWORD part, DWORD bit);
void set_option(DWORD option_id, LONG value, DWORD part, DWORD bit);
void next_option_value(DWORD option_id, DWORD part, DWORD bit);
void previous_option_value(DWORD option_id, DWORD part, DWORD bit);
void toggle_option(DWORD option_id, DWORD part, DWORD bit);
// Adds the option's name and value to the utterance (null: only the side effects).
void announce_option(DWORD option_id, UString* utterance, DWORD part, DWORD bit);
// The name prompt of attribute bit 1..19; 0 for another bit.
DWORD attribute_name_prompt(DWORD bit);
