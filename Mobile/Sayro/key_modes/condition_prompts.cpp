// Condition prompts: a name family per kind and a value table per kind that gives the value
// prompt family of an id; variables that hold a state take the state's own prompts.
#include "condition_prompts.h"

#include "settings_lifecycle.h"

namespace {

// A prompt family: its first and last prompt.
struct Family {
  DWORD first;
  DWORD last;
};

struct ValueEntry {
  DWORD id;
  Family values;
};

constexpr Family IF_RETURN_VALUES = {3958, 3960};
constexpr Family OP_VALUE_OFF_ON = {4338, 4339};
constexpr Family OP_VALUE_BRAILLE_MODE = {4340, 4342};
constexpr Family AREA_TYPE1 = {3549, 3608};
constexpr Family FOCI_TYPES = {4345, 4349};
constexpr Family OP_VALUE_MONITOR = {4343, 4344};
constexpr Family OP_VALUE_MODE = {4357, 4366};
constexpr Family PARAM_STYLE_LIST = {4271, 4276};
constexpr Family OP_VALUE_SCREENREADER_STATE = {4367, 4368};
constexpr Family PRODUCT = {5654, 5660};
constexpr Family OP_VALUE_SIM = {4369, 4371};
constexpr Family OP_VALUE_CALL = {4372, 4377};
constexpr Family OP_VALUE_BATTERY = {4378, 4379};

constexpr ValueEntry return_values[] = {{1, IF_RETURN_VALUES}, {0, {0, 0}}};
constexpr ValueEntry parameter_values[] = {
    {1, OP_VALUE_OFF_ON},  {2, OP_VALUE_OFF_ON},  {3, OP_VALUE_OFF_ON},        {4, OP_VALUE_OFF_ON},
    {5, OP_VALUE_OFF_ON},  {6, OP_VALUE_OFF_ON},  {7, OP_VALUE_OFF_ON},        {8, OP_VALUE_OFF_ON},
    {9, OP_VALUE_OFF_ON},  {10, OP_VALUE_BRAILLE_MODE}, {11, OP_VALUE_OFF_ON}, {12, OP_VALUE_OFF_ON},
    {13, OP_VALUE_OFF_ON}, {14, OP_VALUE_OFF_ON}, {15, OP_VALUE_OFF_ON},       {16, OP_VALUE_OFF_ON},
    {17, OP_VALUE_OFF_ON}, {18, OP_VALUE_OFF_ON}, {0, {0, 0}}};
constexpr ValueEntry variable_values[] = {
    {1, AREA_TYPE1},        {19, FOCI_TYPES},     {22, OP_VALUE_MONITOR},
    {23, OP_VALUE_OFF_ON},  {25, OP_VALUE_OFF_ON}, {27, OP_VALUE_OFF_ON},
    {28, OP_VALUE_OFF_ON},  {29, OP_VALUE_OFF_ON}, {33, OP_VALUE_OFF_ON},
    {38, OP_VALUE_OFF_ON},  {39, OP_VALUE_OFF_ON}, {40, OP_VALUE_OFF_ON},
    {41, OP_VALUE_OFF_ON},  {42, OP_VALUE_OFF_ON}, {24, OP_VALUE_MODE},
    {34, OP_VALUE_MODE},    {30, PARAM_STYLE_LIST}, {31, OP_VALUE_SCREENREADER_STATE},
    {32, PRODUCT},          {35, OP_VALUE_SIM},    {36, OP_VALUE_CALL},
    {37, OP_VALUE_BATTERY}, {0, {0, 0}}};

struct KindRow {
  DWORD name_prompt;
  const ValueEntry* values;
};
constexpr KindRow kinds[] = {
    {3897, return_values}, {3898, parameter_values}, {3915, variable_values}};
constexpr DWORD KIND_COUNT = sizeof kinds / sizeof kinds[0];
constexpr DWORD VARIABLES = 3;
constexpr int NO_STATE_KIND = -1;

// The state kind a variable holds: ids 2..18 kinds 0..16, id 20 kind 17, id 26 kind 18.
int state_kind_of_variable(DWORD id) {
  if (id >= 2 && id <= 18) return static_cast<int>(id - 2);
  if (id == 20) return 17;
  if (id == 26) return 18;
  return NO_STATE_KIND;
}

const Family& value_family(const ValueEntry* table, DWORD id) {
  for (const ValueEntry* entry = table; entry->id != 0; ++entry)
    if (entry->id == id) return entry->values;
  return table[0].values;
}

// Value v names prompt first + v - 1; a value outside the family names its first prompt.
DWORD family_prompt(const Family& family, DWORD value) {
  if (value < 1 || value - 1 > family.last - family.first) return family.first;
  return family.first + value - 1;
}

}  // namespace

DWORD condition_prompt(DWORD kind, DWORD index) {
  if (kind < 1 || kind > KIND_COUNT) return 0;
  return kinds[kind - 1].name_prompt + index - 1;
}

DWORD condition_value_prompt(DWORD kind, DWORD id, DWORD value) {
  if (kind < 1 || kind > KIND_COUNT) return 0;
  if (kind == VARIABLES) {
    int state_kind = state_kind_of_variable(id);
    if (state_kind != NO_STATE_KIND) return state_prompt(static_cast<DWORD>(state_kind), value & 0xFF);
  }
  return family_prompt(value_family(kinds[kind - 1].values, id), value);
}
