// Rule targets: their defaults, copies, comparison and release.
#include <string.h>

#include <new>

#include "det_rule.h"
#include "detect_filter.h"
#include "heap_strings.h"
#include "patterns.h"

namespace {

constexpr DWORD DEFAULT_CONFIDENCE = 50;
constexpr DWORD DEFAULT_COLOUR = 0xFE000000;

// The record's strings, for copying and freeing them alike.
WCHAR** string_fields(DETRULETARGET* record, int index) {
  WCHAR** fields[] = {&record->label, &record->text_label, &record->tag,
                      &record->help,  &record->function,   &record->verbose_scripts};
  return fields[index];
}
constexpr int STRING_FIELDS = 6;

bool same_context(DWORD mask_a, DWORD value_a, DWORD mask_b, DWORD value_b) {
  return mask_a == mask_b && (mask_a == 0 || value_a == value_b);
}

void free_target_contents(DETRULETARGET* record) {
  for (int i = 0; i < STRING_FIELDS; ++i) DeleteString(string_fields(record, i));
  delete record->virtual_object;
  record->virtual_object = nullptr;
}

}  // namespace

void set_target_defaults(DETRULETARGET* record) {
  *record = {};
  record->confidence = DEFAULT_CONFIDENCE;
  record->value_struct[0] = DEFAULT_COLOUR;
  record->copy_detinfo = 1;
  memset(record->states, TARGET_KEEP_STATE, sizeof record->states);
  record->flags = TEXT_SOURCE_TITLE;
  record->help_prompt_offset = -1;
}

int same_target_record(const DETRULETARGET* a, const DETRULETARGET* b) {
  auto* x = const_cast<DETRULETARGET*>(a);
  auto* y = const_cast<DETRULETARGET*>(b);
  for (int i = 0; i < STRING_FIELDS; ++i)
    if (!compare_string(*string_fields(x, i), *string_fields(y, i))) return 0;
  return same_context(a->context_mask, a->context_value, b->context_mask, b->context_value) &&
         same_context(a->context2_mask, a->context2_value, b->context2_mask, b->context2_value) &&
         a->confidence == b->confidence && a->context == b->context &&
         memcmp(a->value_struct, b->value_struct, sizeof a->value_struct) == 0 &&
         a->copy_detinfo == b->copy_detinfo && memcmp(a->states, b->states, sizeof a->states) == 0 &&
         a->help_prompt_offset == b->help_prompt_offset && a->flags == b->flags;
}

DetRuleTarget::DetRuleTarget(LIST3* targets) : List3(targets) { set_target_defaults(&record); }

DetRuleTarget::~DetRuleTarget() {
  free_target_contents(&record);
  close_filter(&filter);
}

void DetRuleTarget::copy_record(const DETRULETARGET* source) {
  free_target_contents(&record);
  record = *source;
  for (int i = 0; i < STRING_FIELDS; ++i) {
    WCHAR** field = string_fields(&record, i);
    const WCHAR* text = *field;
    *field = nullptr;
    NewString_CopyNULL(field, text);
  }
  record.virtual_object = nullptr;
  if (source->virtual_object != nullptr)
    record.virtual_object = new (std::nothrow) VirtualObject(*source->virtual_object);
}

int DetRuleTarget::compare(const DetRuleTarget* other) const {
  bool same_filter = filter == nullptr ? other->filter == nullptr : filter->compare(other->filter) != 0;
  return same_filter && same_target_record(&record, &other->record);
}
