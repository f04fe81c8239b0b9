// Operation texts: each part is appended with the string append's spacing, as far as the
// flags of the step's type row ask for it.
#include "operation_texts.h"

#include <stdio.h>

#include "action_executor.h"
#include "condition_prompts.h"
#include "heap_strings.h"
#include "key_names.h"
#include "operation.h"
#include "option_links.h"
#include "option_prompts.h"
#include "options.h"
#include "qvl_pro_s.h"
#include "verbosity.h"

namespace {

// Flags of an operation type's row.
constexpr DWORD PART_PARAMETER = 1;
constexpr DWORD PART_VALUE = 2;
constexpr DWORD PART_FILTER = 0x10;
constexpr DWORD PART_ATTRIBUTE_BITS = 0x80;
constexpr DWORD PART_MARKER = 0x100;
constexpr DWORD PART_AREA_SET = 0x200;
constexpr DWORD PART_KEY = 0x400;
constexpr DWORD PART_CONDITION = 0x800;
constexpr DWORD PART_BRAILLE_HOOK = 0x2000;
constexpr DWORD PART_TEMPORARY = 0x4000;
constexpr DWORD PART_NO_SCROLL = 0x10000;
constexpr DWORD PART_TEXT = 0x40004;

constexpr int PROMPT_AND = 5311;
constexpr int PROMPT_OR = 5312;
constexpr int AREA_TYPE = 3548;
constexpr int MULTIPLE_AREAS = 3965;
constexpr int IDC_VFMARK_TAG_DESC = 3896;
constexpr int BRAILLE_HOOK_POS = 4350;
constexpr int BRAILLE_HOOK_LENGTH = 4352;
constexpr int BRAILLE_HOOK_IN_CURRENT_WINDOW = 4356;
constexpr int PARAMCHOICE_NO_SCROLL = 4381;
constexpr int PARAMCHOICE_TEMPORARY = 4382;
constexpr int IDC_VERB_ATTR = 3874;
constexpr DWORD FIRST_ATTRIBUTE_BIT = 1;
constexpr DWORD LAST_ATTRIBUTE_BIT = 19;
constexpr DWORD AREA_TYPES_IN_SET = 59;
constexpr DWORD MARKER_TYPE_NONE = 0xFFFFFFFF;
constexpr BYTE NOT_IN_FILTER = 255;

DWORD nesting_depth = 0;

void add_prompt(WCHAR** text, int prompt) { AddString(text, qvlpro_GetPromptW(prompt)); }

void add_number(WCHAR** text, LONG number) {
  WCHAR digits[16];
  char narrow[16];
  snprintf(narrow, sizeof narrow, "%ld", static_cast<long>(number));
  int i = 0;
  for (; narrow[i] != 0; ++i) digits[i] = static_cast<WCHAR>(narrow[i]);
  digits[i] = 0;
  AddString(text, digits);
}

void add_owned(WCHAR** text, WCHAR* piece) {
  AddString(text, piece != nullptr ? piece : u"");
  DeleteString(&piece);
}

int type_name(DWORD type) { return static_cast<int>(operation_type_name_prompt(type)); }

// ---- Head ----

void add_indented_head(WCHAR** text, const Operation* step) {
  DWORD type = step->op.id;
  if (step->prev == nullptr) nesting_depth = 0;
  NewString(text, u"");
  if (nesting_depth == 0) {
    add_prompt(text, type_name(type));
    return;
  }
  if (type == 32) --nesting_depth;
  DWORD indents = type == 31 ? nesting_depth - 1 : nesting_depth;
  for (DWORD i = 0; i < indents; ++i) AddString(text, u"", u"  ", u"");
  string_gap = 0;
  add_prompt(text, type_name(type));
}

void add_bare_head(WCHAR** text, DWORD type, DWORD flags) {
  NewString(text, u"");
  if (flags == 0) add_prompt(text, type_name(type));
  else if (type == 60 || type == 79) add_prompt(text, type_name(60));
}

// ---- Text filter ----

struct FilterGroup {
  BYTE OPERATION_ATTRIBUTES::*attribute;
  int first;
  int last;
};

constexpr FilterGroup filter_groups[] = {
    {&OPERATION_ATTRIBUTES::underline, 5956, 5975},
    {&OPERATION_ATTRIBUTES::weight, 5976, 5980},
    {&OPERATION_ATTRIBUTES::italics, 5981, 5984},
    {&OPERATION_ATTRIBUTES::strikethrough, 5985, 5989},
    {&OPERATION_ATTRIBUTES::spell, 5990, 5993},
    {&OPERATION_ATTRIBUTES::grammar, 5994, 5997},
    {&OPERATION_ATTRIBUTES::script, 5998, 6002},
    {&OPERATION_ATTRIBUTES::heading, 6003, 6014},
    {&OPERATION_ATTRIBUTES::effect, 6015, 6022},
    {&OPERATION_ATTRIBUTES::animation, 6023, 6031},
    {&OPERATION_ATTRIBUTES::meaning, 6032, 6041},
    {&OPERATION_ATTRIBUTES::highlighted, 5952, 5955},
    {&OPERATION_ATTRIBUTES::written, 5948, 5951},
    {&OPERATION_ATTRIBUTES::non_normal_colour, 5944, 5947},
};

void filter_value_phrase(WCHAR** text, const FilterGroup& group, DWORD v, bool negated,
                         int joining) {
  if (!negated) {
    int prompt = group.first + 1 + static_cast<int>(v);
    add_prompt(text, v >= 2 && prompt <= group.last ? prompt : group.first + 1);
    return;
  }
  bool appended = false;
  for (int prompt = group.first + 3; prompt <= group.last; ++prompt) {
    if (static_cast<DWORD>(prompt - group.first - 1) == v) continue;
    if (appended) add_prompt(text, joining);
    add_prompt(text, prompt);
    appended = true;
  }
  if (v == 1) return;
  if (appended) add_prompt(text, joining);
  add_prompt(text, group.first + 1);
}

void add_filter(WCHAR** text, const OPERATION_ATTRIBUTES& filter) {
  bool negated = (filter.flags & 1) != 0;
  int joining = negated ? PROMPT_OR : PROMPT_AND;
  bool first = true;
  for (const FilterGroup& group : filter_groups) {
    BYTE v = filter.*group.attribute;
    if (v == NOT_IN_FILTER) continue;
    if (!first) add_prompt(text, joining);
    filter_value_phrase(text, group, v, negated, joining);
    first = false;
  }
}

// ---- Marker and area set ----

void add_area_type_name(WCHAR** text, DWORD area_type) {
  add_prompt(text, AREA_TYPE + static_cast<int>(area_type_name_index(static_cast<int>(area_type))));
}

void add_marker(WCHAR** text, const Operation* step) {
  const OPERATION_MARKER& marker = step->marker;
  if (marker.marker_tag != nullptr && marker.marker_tag[0] != 0) {
    AddString(text, marker.marker_tag);
    add_prompt(text, IDC_VFMARK_TAG_DESC);
    return;
  }
  if (marker.name != nullptr) AddString(text, marker.name);
  if (marker.type != MARKER_TYPE_NONE && step->op.id != 43) add_area_type_name(text, marker.type);
}

void add_area_set(WCHAR** text, const OPERATION_AREA& area) {
  DWORD count = 0;
  DWORD first = 0;
  for (DWORD type = 1; type <= AREA_TYPES_IN_SET; ++type) {
    if (area.area_types[type] == 0) continue;
    if (count++ == 0) first = type;
  }
  if (count >= 2) add_prompt(text, MULTIPLE_AREAS);
  else add_area_type_name(text, first);
}

// ---- Condition, value, key, Braille hook ----

void add_condition(WCHAR** text, const OPERATION_KEYTEST& test) {
  ++nesting_depth;
  add_prompt(text, static_cast<int>(condition_prompt(test.condition, test.id)));
  add_prompt(text, MULTIPLE_AREAS + static_cast<int>(test.test));
  if (test.condition == 3 && test.id == 40) {
    AddString(text, test.text != nullptr ? test.text : u"");
    return;
  }
  add_prompt(text, static_cast<int>(condition_value_prompt(test.condition, test.id, test.value)));
}

void add_value(WCHAR** text, const Operation* step) {
  DWORD kind = operation_option_kind(step);
  if (kind & OPTION_LIST) {
    add_owned(text, operation_value_text(step, static_cast<LONG>(step->op.value)));
  } else if (kind & OPTION_NUMERIC) {
    LONG in_range = 0;
    operation_value_in_range(const_cast<Operation*>(step), &in_range);  // not changed
    add_number(text, in_range + operation_value_offset(step));
  }
}

void add_key(WCHAR** text, const Operation* step) {
  DWORD key_press = ((step->op.param & 0xFF) << 7) | (step->op.value & 0x7F);
  AddString(text, describe_key_combination(&key_press));
  describe_key_combination(nullptr);
}

void add_braille_hook(WCHAR** text, const Operation* step) {
  DWORD value = step->op.value;
  add_number(text, static_cast<LONG>(step->op.param & 0xFFFF));
  add_prompt(text, BRAILLE_HOOK_POS + ((value & 4) != 0 ? 1 : 0));
  if ((value & 2) == 0) add_prompt(text, BRAILLE_HOOK_IN_CURRENT_WINDOW);
  add_prompt(text, BRAILLE_HOOK_LENGTH + ((value & 1) != 0 ? 1 : 0));
  add_number(text, static_cast<LONG>(value >> 16));
}

// An attribute option names its style-list part and the attribute; others their value text.
void add_parameter(WCHAR** text, const Operation* step) {
  DWORD part = step->op.max >> 16;
  DWORD bit = step->op.max & 0xFFFF;
  if ((operation_option_kind(step) & OPTION_PART_AND_BIT) && part < 6 && bit >= 1 && bit <= 19) {
    add_prompt(text, option_prompt::PARAM_STYLE_LIST + static_cast<int>(part));
    add_prompt(text, static_cast<int>(attribute_name_prompt(bit)));
    return;
  }
  add_owned(text, parameter_value_text(static_cast<LONG>(step->op.param), step->op.id));
}

// The announcement step fixes each attribute whose bit (value 1 << b, as in the attribute
// words) is clear in its mask (`flags`): announced or not (`param`), and for an announced one
// whether its last announcement is forgotten (`value`).
void add_attribute_bits(WCHAR** text, const Operation* step) {
  for (DWORD b = FIRST_ATTRIBUTE_BIT; b <= LAST_ATTRIBUTE_BIT; ++b) {
    DWORD bit = 1u << b;
    if (step->op.flags & bit) continue;
    add_prompt(text, static_cast<int>(attribute_name_prompt(b)));
    if ((step->op.param & bit) == 0) add_prompt(text, option_prompt::OP_VALUE_OFF_ON);
    else if (step->op.value & bit) add_prompt(text, IDC_VERB_ATTR);
    else add_prompt(text, option_prompt::OP_VALUE_OFF_ON + 1);
  }
}

void add_note(WCHAR** text, int prompt) {
  AddString(text, u"(", qvlpro_GetPromptW(prompt), u")");
}

void add_parts(WCHAR** text, const Operation* step, DWORD flags) {
  if (flags & PART_FILTER) add_filter(text, step->attr);
  if (flags & PART_PARAMETER) add_parameter(text, step);
  if (flags & PART_TEXT) AddString(text, step->op.text != nullptr ? step->op.text : u"");
  if (flags & PART_KEY) add_key(text, step);
  if (flags & PART_MARKER) add_marker(text, step);
  if (flags & PART_AREA_SET) add_area_set(text, step->area);
  if (flags & PART_CONDITION) add_condition(text, step->keytest);
  if (flags & PART_VALUE) add_value(text, step);
  if (flags & PART_ATTRIBUTE_BITS) add_attribute_bits(text, step);
  if (flags & PART_BRAILLE_HOOK) add_braille_hook(text, step);
  if ((flags & PART_TEMPORARY) && (operation_option_kind(step) & OPTION_TEMPORARY) &&
      (step->op.flags & 1))
    add_note(text, PARAMCHOICE_TEMPORARY);
  if ((flags & PART_NO_SCROLL) && (step->op.flags & 2)) add_note(text, PARAMCHOICE_NO_SCROLL);
}

WCHAR* operation_text_link(const Operation* step, int bare) { return operation_text(step, bare); }
WCHAR* action_id_text_link(DWORD id) { return action_id_text(id); }

}  // namespace

WCHAR* operation_text(const Operation* step, int bare) {
  DWORD type = step->op.id;
  const OPERATION_TYPE_INFO* row = operation_type_row(type);
  DWORD flags = row != nullptr ? row->flags : 0;
  WCHAR* text = nullptr;
  if (bare) add_bare_head(&text, type, flags);
  else add_indented_head(&text, step);
  add_parts(&text, step, flags);
  return text;
}

WCHAR* action_id_text(DWORD id) {
  WCHAR* text = nullptr;
  NewString(&text, qvlpro_GetPromptW(option_prompt::ACTION_TYPE +
                                     static_cast<int>(option_links().operation_class(id))));
  add_prompt(&text, option_prompt::ACTION_NAME + static_cast<int>(id));
  return text;
}

DWORD operation_text_depth() { return nesting_depth; }

void fill_operation_text_links(ACTION_EXECUTOR_LINKS* executor) {
  executor->operation_text = operation_text_link;
  executor->action_id_text = action_id_text_link;
}
