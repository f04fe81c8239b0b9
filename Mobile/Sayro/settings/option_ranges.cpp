// What an operation's option allows: its kind, count, list values, limits, and the fitting of
// a stored value into them.
#include <wchar.h>

#include "operation.h"
#include "option_prompts.h"
#include "option_values.h"
#include "options.h"
#include "qvl_pro_s.h"
#include "synth_params.h"

namespace {

constexpr DWORD VOLUME_COUNT = 100;
constexpr LONG MAGNIFIER_MAXIMUM = 60;
constexpr LONG STORED_MAXIMUM_OF_ZERO = 100;
constexpr LONG FALLBACK_LANGUAGE = 44;
constexpr int LANGUAGE_NUMBER_DIGITS = 5;

bool is_magnifier_factor(DWORD option_id) {
  return option_id == OPTION_MAGNIFY_XY || option_id == OPTION_MAGNIFY_X ||
         option_id == OPTION_MAGNIFY_Y;
}

// The language number list entry `index` stands for: the first five characters of its prompt.
LONG language_of_entry(DWORD index) {
  if (index >= option_info_row(OPTION_LANGUAGE)->count) return 0;
  const WCHAR* text = qvlpro_GetPromptW(static_cast<int>(option_prompt::language_ + index));
  WCHAR digits[LANGUAGE_NUMBER_DIGITS + 1] = {};
  if (text != nullptr) wcsncpy(digits, text, LANGUAGE_NUMBER_DIGITS);
  return _wtol(digits);
}

bool is_listed_language(LONG language) {
  DWORD entries = option_info_row(OPTION_LANGUAGE)->count;
  for (DWORD index = 0; index < entries; ++index)
    if (language_of_entry(index) == language) return true;
  return false;
}

// Rescales a value to a new maximum; a 64-bit product, so that no value overflows.
LONG rescaled(LONG value, LONG maximum, LONG stored_maximum) {
  LONG divisor = stored_maximum != 0 ? stored_maximum : STORED_MAXIMUM_OF_ZERO;
  return static_cast<LONG>(static_cast<long long>(value) * maximum / divisor);
}

}  // namespace

DWORD operation_option_kind(const Operation* operation) {
  const OPERATION_TYPE_INFO* type = operation_type_row(operation->op.id);
  if (type == nullptr || (type->flags & OPTYPE_OPTION) == 0) return 0;
  return option_info_row(operation->op.param)->kind;
}

DWORD operation_option_count(const Operation* operation) {
  if (operation->op.param == OPTION_VOLUME) return VOLUME_COUNT;
  return option_info_row(operation->op.param)->count;
}

LONG operation_list_value(const Operation* operation, int index) {
  if (operation->op.param != OPTION_LANGUAGE) return index;
  return index >= 0 ? language_of_entry(static_cast<DWORD>(index)) : 0;
}

LONG operation_option_minimum(const Operation* operation) {
  return is_magnifier_factor(operation->op.param) ? 1 : 0;
}

LONG operation_option_maximum(const Operation* operation) {
  DWORD option_id = operation->op.param;
  if (option_id == OPTION_VOLUME || option_id == OPTION_SPEED)
    return static_cast<LONG>(operation->op.max);
  return is_magnifier_factor(option_id) ? MAGNIFIER_MAXIMUM : 0;
}

LONG operation_value_offset(const Operation* operation) {
  const PARAM_DESCRIPTION* row = param_row(synth_param_of_option(operation->op.param));
  return row != nullptr ? row->minimum : 0;
}

void operation_value_in_range(Operation* operation, LONG* result) {
  DWORD option_id = operation->op.param;
  const OPTION_INFO* row = option_info_row(option_id);
  LONG value = static_cast<LONG>(operation->op.value);
  LONG stored_maximum = static_cast<LONG>(operation->op.max);
  if (row->kind & OPTION_NUMERIC) {
    LONG maximum = operation_option_maximum(operation);
    const PARAM_DESCRIPTION* param = param_row(synth_param_of_option(option_id));
    if (param != nullptr) maximum = static_cast<LONG>(param->count) - 1;
    if (is_magnifier_factor(option_id)) stored_maximum = MAGNIFIER_MAXIMUM;
    if (stored_maximum != maximum) {
      value = rescaled(value, maximum, stored_maximum);
      stored_maximum = maximum;
    }
    if (value < operation_option_minimum(operation)) value = operation_option_minimum(operation);
    if (value > maximum) value = maximum;
  } else if (row->kind & OPTION_LIST) {
    if (option_id == OPTION_LANGUAGE) {
      if (!is_listed_language(value)) value = FALLBACK_LANGUAGE;
    } else if (static_cast<DWORD>(value) >= row->count) {
      value = 0;
    }
  }
  if (result != nullptr) {
    *result = value;
    return;
  }
  operation->op.value = static_cast<DWORD>(value);
  operation->op.max = static_cast<DWORD>(stored_maximum);
}
