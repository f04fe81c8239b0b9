// The option table and the operation-type table, and the lookups over them.
#include "option_prompts.h"
#include "options.h"

using namespace option_prompt;

namespace {

// ---- Value prompts ----

constexpr DWORD off_on[] = {OP_VALUE_OFF_ON, OP_VALUE_OFF_ON + 1};
constexpr DWORD magnifier_types[] = {IDC_MAG_TYPE_FULL, IDC_MAG_TYPE_SPLIT, IDC_MAG_TYPE_WINDOW,
                                     IDC_MAG_TYPE_LENS, IDC_MAG_TYPE_AUTOLENS};
constexpr DWORD split_sides[] = {IDC_SPLIT_LEFT, IDC_SPLIT_TOP, IDC_SPLIT_RIGHT,
                                 IDC_SPLIT_BOTTOM};
constexpr DWORD braille_attribute_modes[] = {
    PARAM_BRL_ATTRIBUTE_MODE,     PARAM_BRL_ATTRIBUTE_MODE + 1, PARAM_BRL_ATTRIBUTE_MODE + 2,
    PARAM_BRL_ATTRIBUTE_MODE + 3, PARAM_BRL_ATTRIBUTE_MODE + 4, PARAM_BRL_ATTRIBUTE_MODE + 5};
constexpr DWORD routing_actions[] = {PARAM_BRL_ROUTING_ACTION, PARAM_BRL_ROUTING_ACTION + 1,
                                     PARAM_BRL_ROUTING_ACTION + 2, PARAM_BRL_ROUTING_ACTION + 3};
constexpr DWORD routing_vf_actions[] = {null, null, null, PARAM_BRL_ROUTING_ACTION + 3,
                                        PARAM_BRL_ROUTING_ACTION + 4};
constexpr DWORD six_dot[] = {PARAM_BRL_SIX_DOT, PARAM_BRL_SIX_DOT + 1};
constexpr DWORD cursor_styles[] = {PARAM_BRL_CRSR_STYLE,     PARAM_BRL_CRSR_STYLE + 1,
                                   PARAM_BRL_CRSR_STYLE + 2, PARAM_BRL_CRSR_STYLE + 3,
                                   PARAM_BRL_CRSR_STYLE + 4, PARAM_BRL_CRSR_STYLE + 5};
constexpr DWORD enhance_styles[] = {PARAM_BRL_ENHANCE_STYLE,     PARAM_BRL_ENHANCE_STYLE + 1,
                                    PARAM_BRL_ENHANCE_STYLE + 2, PARAM_BRL_ENHANCE_STYLE + 3,
                                    PARAM_BRL_ENHANCE_STYLE + 4, PARAM_BRL_ENHANCE_STYLE + 5};
constexpr DWORD modes[] = {OP_VALUE_MODE,     OP_VALUE_MODE + 1, OP_VALUE_MODE + 2,
                           OP_VALUE_MODE + 3, OP_VALUE_MODE + 4, OP_VALUE_MODE + 5,
                           OP_VALUE_MODE + 6, OP_VALUE_MODE + 7, OP_VALUE_MODE + 8,
                           OP_VALUE_MODE + 9};
constexpr DWORD schemes[] = {IDC_VERBOSITY_DEFAULT_SYSTEM_SCHEME, IDC_VERBOSITY_SCHEME,
                             IDC_VERBOSITY_SCHEME + 1, IDC_VERBOSITY_SCHEME + 2,
                             IDC_VERBOSITY_SCHEME + 3};
constexpr DWORD echo_kinds[] = {IDC_ECHOCHAR, IDC_ECHOWORDS, IDC_ECHONONE, IDC_ECHOBOTH};
constexpr DWORD screenreader_states[] = {OP_VALUE_SCREENREADER_STATE, 0};
constexpr DWORD punctuation_levels[] = {spell_ + 3, spell_ + 4, spell_ + 5, spell_ + 6,
                                        spell_ + 7};
constexpr DWORD caps_kinds[] = {rp_bits + 15, rp_bits + 14, S_CAPS_BEEPS};
constexpr DWORD undefined[] = {OP_VALUE_UNDEFINED};

constexpr DWORD LANGUAGE_ENTRIES = 53;

}  // namespace

const OPTION_INFO option_info[OPTION_ROWS] = {
    {5, 1, OP_PARAM_VOLUME, 0, nullptr},
    {6, 1126, OP_PARAM_COLUMNS, 2, off_on},
    {5, 2, OP_PARAM_SPEED, 0, nullptr},
    {6, 1164, OP_PARAM_LANG, LANGUAGE_ENTRIES, nullptr},
    {2, 3, OP_PARAM_MAGNIFY_ON, 2, off_on},
    {2, 4, OP_PARAM_MAGNIFY_SMOOTHING, 2, off_on},
    {2, 5, OP_PARAM_MAGNIFY_COLOUR, 2, off_on},
    {2, 6, OP_PARAM_MAGNIFY_HOOKS, 2, off_on},
    {1, 1215, OP_PARAM_MAGNIFY_X, 0, nullptr},
    {1, 1216, OP_PARAM_MAGNIFY_Y, 0, nullptr},
    {1, 7, OP_PARAM_MAGNIFY_XY, 0, nullptr},
    {2, 1217, OP_PARAM_MAGNIFY_TYPE, 5, magnifier_types},
    {2, 1219, OP_PARAM_MAGNIFY_ORIENTATION, 4, split_sides},
    {6, 8, OP_PARAM_VF_LOCK, 2, off_on},
    {6, 9, OP_PARAM_VF_REMEMBER, 2, off_on},
    {6, 14, OP_PARAM_VF_AUTO_SWITCH, 2, off_on},
    {6, 19, OP_PARAM_VF_STICKY_INTERACTIVE, 2, off_on},
    {2, 10, OP_PARAM_SYNTH_INDEX, 0, nullptr},
    {2, 11, OP_PARAM_BRL_ON, 2, off_on},
    {2, 12, OP_PARAM_BRL_ATTRIBUTE_MODE, 6, braille_attribute_modes},
    {2, 13, OP_PARAM_BRL_DESCRIBE_CHARACTER, 2, off_on},
    {2, 1691, OP_PARAM_BRL_ROUTING1_ACTION, 4, routing_actions},
    {2, 1692, OP_PARAM_BRL_ROUTING2_ACTION, 4, routing_actions},
    {2, 1711, OP_PARAM_BRL_ROUTING1_VF_ACTION, 5, routing_vf_actions},
    {2, 1712, OP_PARAM_BRL_ROUTING2_VF_ACTION, 5, routing_vf_actions},
    {2, 1138, OP_PARAM_BRL_CRSR_VISIBLE, 2, off_on},
    {2, 1142, OP_PARAM_BRL_TRACKING, 2, off_on},
    {2, 1256, OP_PARAM_BRL_PHYSICAL, 2, off_on},
    {2, 15, OP_PARAM_BRL_TEMP_PHYSICAL, 2, off_on},
    {2, 1251, OP_PARAM_BRL_LAYOUT, 2, off_on},
    {2, 1249, OP_PARAM_BRL_LITERARY, 2, off_on},
    {2, 1140, OP_PARAM_BRL_SIX_DOT, 2, six_dot},
    {2, 1141, OP_PARAM_BRL_TREMBLE_CAPS, 2, off_on},
    {2, 1137, OP_PARAM_BRL_CRSR_STYLE, 6, cursor_styles},
    {2, 1673, OP_PARAM_BRL_ENHANCE, 2, off_on},
    {2, 1672, OP_PARAM_BRL_INPUT, 2, off_on},
    {2, 1698, OP_PARAM_BRL_MONITOR_ON, 2, off_on},
    {2, 1749, OP_PARAM_BRL_HOOKS, 2, off_on},
    {2, 1750, OP_PARAM_MONITOR_MARKERS, 2, off_on},
    {2, 1733, OP_PARAM_BRL_ENHANCE_STYLE, 6, enhance_styles},
    {2, 1258, OP_PARAM_BRL_EXPAND_GAPS, 2, off_on},
    {2, 1259, OP_PARAM_BRL_PHYSICAL_WRAP, 2, off_on},
    {2, 1815, OP_PARAM_BRL_FOCUS_STYLE, 6, enhance_styles},
    {6, 16, OP_PARAM_MODE, 10, modes},
    {6, 1837, OP_PARAM_VERBOSITY, 5, schemes},
    {6, 1841, OP_PARAM_BRAILLE_VERBOSITY, 5, schemes},
    {6, 17, OP_PARAM_SPEECH_ON, 2, off_on},
    {6, 18, OP_PARAM_VF_AUTO_SCROLL, 2, off_on},
    {2, 2612, OP_PARAM_DOCREAD_MAGNIFY, 2, off_on},
    {2, 1124, OP_PARAM_CHAR_ECHO, 4, echo_kinds},
    {14, 20, OP_PARAM_ATTR, 2, off_on},
    {2, 21, OP_PARAM_NETWORK_CONNECTED, 2, off_on},
    {2, 22, OP_PARAM_EXTERNAL_POWER, 2, off_on},
    {1, 23, OP_PARAM_BATTERY_PERCENT, 0, nullptr},
    {1, 24, OP_PARAM_BACKUP_BATTERY_PERCENT, 0, nullptr},
    {1, 25, OP_PARAM_VOLUME_PERCENT, 0, nullptr},
    {1, 26, OP_PARAM_STORAGE_AVAILABLE, 0, nullptr},
    {1, 27, OP_PARAM_PROGRAM_MEMORY_AVAILABLE, 0, nullptr},
    {1, 28, OP_PARAM_BATTERY_LIFETIME, 0, nullptr},
    {2, 2720, OP_PARAM_BRL_LITERARY_BACK, 2, off_on},
    {2, 29, OP_PARAM_SCREENREADER_STATE, 2, screenreader_states},
    {2, 2724, OP_PARAM_CLICK_AND_READ, 2, off_on},
    {2, 30, OP_PARAM_SPEAK_MODE, 2, off_on},
    {2, 31, OP_PARAM_PUNCTUATION, 5, punctuation_levels},
    {2, 32, OP_PARAM_CAPS, 3, caps_kinds},
    {2, 33, OP_PARAM_VF_SELECT, 2, off_on},
    {2, 2912, OP_PARAM_SPEECH_WHEN_PHONE_LOCKED, 2, off_on},
    {2, 2913, OP_PARAM_VERBOSE_ALPHABET, 2, off_on},
    {2, 2917, OP_PARAM_BRL_WORD_WRAP, 2, off_on},
    {0, 0, OP_PARAM_UNKNOWN, 1, undefined},
};

namespace {

// ---- Allowed parameters of the operation types ----

constexpr DWORD screen_names[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                  27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                                  40, 41, 42, 43, 44, 45, 46, 47, 48, 0};
// Options toggled (type 6).
constexpr DWORD toggled_options[] = {1126, 3,    4,    5,    6,    8,    9,    14,   19,
                                     11,   13,   1138, 1142, 1256, 1251, 1249, 1140, 1141,
                                     1673, 1672, 1698, 1749, 2917, 1750, 1258, 1259, 17,
                                     2612, 18,   20,   2720, 2724, 2912, 2913, 0};
// Options announced (types 7 and 39).
constexpr DWORD announced_options[] = {
    1,    1126, 2,    1164, 3,    4,    5,    6,    1215, 1216, 7,    1217, 1219, 14,
    19,   8,    9,    11,   12,   13,   1691, 1692, 1711, 1712, 1138, 1142, 1256, 15,
    1251, 1249, 1140, 1141, 1137, 1673, 1672, 1698, 1749, 2917, 1750, 1733, 1815, 1258,
    1259, 16,   1837, 1124, 1841, 17,   2612, 18,   20,   21,   23,   24,   22,   26,
    27,   25,   28,   2720, 29,   2724, 31,   32,   33,   2912, 2913, 0};
// Options set (type 8).
constexpr DWORD set_options[] = {
    1,    1126, 2,    1164, 3,    4,    5,    6,    1215, 1216, 7,    1217, 1219, 8,   9,
    11,   14,   19,   12,   13,   1691, 1692, 1711, 1712, 1138, 1142, 1256, 15,   1251, 1249,
    1140, 1141, 1137, 1673, 1672, 1698, 1749, 2917, 1750, 1733, 1815, 1258, 1259, 1837, 1124,
    1841, 17,   2612, 18,   20,   2720, 2724, 30,   31,   32,   33,   2912, 2913, 0};
// Options stepped up (type 9) and down (type 10).
constexpr DWORD next_options[] = {1,    2,    1164, 1215, 1216, 7,    1217, 1219,
                                  10,   12,   1691, 1692, 1711, 1712, 1137, 1733,
                                  1815, 1837, 1124, 1841, 31,   32,   0};
constexpr DWORD previous_options[] = {1,    2,    1164, 1215, 1216, 7,    10,   12,  1691,
                                      1692, 1711, 1712, 1137, 1733, 1815, 31,   32,  0};

constexpr OPERATION_TYPE_INFO none = {0, nullptr, 0, 0};
constexpr OPERATION_TYPE_INFO parameter(LONG minimum, LONG maximum, DWORD flags = 0x1) {
  return {flags, nullptr, minimum, maximum};
}
constexpr OPERATION_TYPE_INFO flagged(DWORD flags) { return {flags, nullptr, 0, 0}; }
constexpr OPERATION_TYPE_INFO listed(DWORD flags, const DWORD* allowed) {
  return {flags, allowed, 0, 0};
}

}  // namespace

const OPERATION_TYPE_INFO operation_type_info[OPERATION_TYPES] = {
    none,                                      // 0
    listed(0x1, screen_names),                 // 1
    listed(0x1, screen_names),                 // 2
    none,                                      // 3
    parameter(0, 11),                          // 4
    flagged(0x4),                              // 5
    listed(0x24001, toggled_options),          // 6
    listed(0x20001, announced_options),        // 7
    listed(0x24003, set_options),              // 8
    listed(0x24001, next_options),             // 9
    listed(0x24001, previous_options),         // 10
    none,                                      // 11
    parameter(0, 398),                         // 12
    flagged(0x8000),                           // 13
    parameter(1, 724, 0x9),                    // 14
    flagged(0x10),                             // 15
    none,                                      // 16
    flagged(0x40),                             // 17
    flagged(0x20),                             // 18
    flagged(0x80),                             // 19
    parameter(0, 34, 0x10001),                 // 20
    none,                                      // 21
    parameter(0, 17),                          // 22
    none,                                      // 23
    none,                                      // 24
    flagged(0x10100),                          // 25
    parameter(0, 13),                          // 26
    flagged(0x10200),                          // 27
    flagged(0x400),                            // 28
    parameter(0, 14),                          // 29
    flagged(0x800),                            // 30
    none,                                      // 31
    none,                                      // 32
    parameter(0, 3),                           // 33
    flagged(0x1000),                           // 34
    flagged(0x4),                              // 35
    parameter(0, 398),                         // 36
    none,                                      // 37
    none,                                      // 38
    listed(0x20001, announced_options),        // 39
    flagged(0x2000),                           // 40
    none,                                      // 41
    none,                                      // 42
    flagged(0x100),                            // 43
    parameter(0, 3),                           // 44
    parameter(0, 1),                           // 45
    none,                                      // 46
    flagged(0x10),                             // 47
    none,                                      // 48
    flagged(0x4),                              // 49
    none,                                      // 50
    parameter(0, 9),                           // 51
    none,                                      // 52
    none,                                      // 53
    none,                                      // 54
    parameter(1, 724, 0x9),                    // 55
    parameter(0, 9),                           // 56
    none,                                      // 57
    parameter(1, 45, 0x9),                     // 58
    parameter(1, 45, 0x9),                     // 59
    parameter(0, 11),                          // 60
    parameter(1, 17),                          // 61
    none,                                      // 62
    none,                                      // 63
    none,                                      // 64
    none,                                      // 65
    parameter(0, 6),                           // 66
    flagged(0x4),                              // 67
    none,                                      // 68
    parameter(0, 0),                           // 69
    parameter(0, 26, 0x9),                     // 70
    parameter(0, 10),                          // 71
    parameter(0, 25),                          // 72
    parameter(0, 25),                          // 73
    parameter(1, 1030, 0x9),                   // 74
    parameter(0, 6),                           // 75
    none,                                      // 76
    flagged(0x40000),                          // 77
    parameter(1, 17),                          // 78
    parameter(0, 11),                          // 79
    none,                                      // 80
    parameter(0, 2),                           // 81
    none,                                      // 82
};

const OPTION_INFO* option_info_row(DWORD option_id) {
  for (const OPTION_INFO& row : option_info)
    if (row.option_id == option_id) return &row;
  return &option_info[OPTION_ROWS - 1];
}

DWORD option_value_name(LONG value, DWORD option_id) {
  const OPTION_INFO* row = option_info_row(option_id);
  if (option_id == OPTION_LANGUAGE || row->value_prompts == nullptr) return null;
  if (value < 0 || static_cast<DWORD>(value) >= row->count) return null;
  return row->value_prompts[value];
}

const OPERATION_TYPE_INFO* operation_type_row(DWORD type) {
  return type < static_cast<DWORD>(OPERATION_TYPES) ? &operation_type_info[type] : nullptr;
}

LONG operation_default_parameter(DWORD type) {
  const OPERATION_TYPE_INFO* row = operation_type_row(type);
  if (row == nullptr) return 0;
  return row->allowed != nullptr ? static_cast<LONG>(row->allowed[0]) : row->minimum;
}

DWORD operation_type_name_prompt(DWORD type) {
  return type >= 1 && type < static_cast<DWORD>(OPERATION_TYPES) ? OPERATION_NAME + type - 1 : 0;
}
