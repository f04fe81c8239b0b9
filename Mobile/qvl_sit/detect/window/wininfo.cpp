// The window record's fields and the operations it answers for detection.
#include "wininfo.h"

#include <string.h>

#include "applications.h"
#include "heap_strings.h"
#include "window_kinds.h"

WININFO::WININFO(WININFO* parent, DWORD map_count) : DETINFO(parent, map_count) {}

WININFO::~WININFO() {
  if (window_region != nullptr) DeleteObject(window_region);
  if (covered_region != nullptr) DeleteObject(covered_region);
  if (client_region != nullptr) DeleteObject(client_region);
  delete_loc_region(&visible_part);
  DeleteString(&class_name);
  DeleteString(&window_text);
  delete[] rules_by_map;
  if (application != nullptr) close_process_entry(&application);
}

DetRule* WININFO::rule_in_force() { return rule_in_use != nullptr ? rule_in_use : rule; }
DetRule* WININFO::matched_rule() { return rule; }
DetRuleTarget* WININFO::target() { return target_in_force; }


void WININFO::reset_matching() {
  rule = nullptr;
  rule_in_use = nullptr;
  if (rules_by_map != nullptr) memset(rules_by_map, 0, map_count * sizeof(DetRule*));
  match_state = 0;
  reason = 0;
  winner = nullptr;
}

namespace {

bool same_text(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return wcscmp(a, b) == 0;
}

bool same_styles_for_kind(const WININFO* a, const WININFO* b) {
  if (a->window_kind >= STYLE_SET_ROWS) return false;
  const STYLE_SET_DATA& kind = style_set_data[a->window_kind];
  return ((a->style ^ b->style) & kind.rule_style[STYLE_NORMAL].mask) == 0 &&
         ((a->ex_style ^ b->ex_style) & kind.rule_style[STYLE_EXTENDED].mask) == 0;
}

}  // namespace

int WININFO::same_as(DETINFO* other) {
  if (other == nullptr || other->detector() != 0) return 0;
  auto* window_record = static_cast<WININFO*>(other);
  if (target_in_force != nullptr || window_record->target_in_force != nullptr)
    return target_in_force == window_record->target_in_force;
  return map == window_record->map && relation == window_record->relation &&
         same_text(class_name, window_record->class_name) &&
         same_styles_for_kind(this, window_record);
}
