// The window rules of the milestone's map, apart from its other parts: the window rules'
// headers and the map's text headers each define a style type of their own.
#include <string.h>

#include "det_rule.h"
#include "heap_strings.h"
#include "win_detrule.h"

constexpr DWORD CHILD = 3;

// The row of the window kind of that name; the general kind when there is none.
DWORD kind_row(const char* name) {
  for (int row = 0; row < STYLE_SET_ROWS; ++row)
    if (style_set_data[row].name != nullptr && strcmp(style_set_data[row].name, name) == 0) return static_cast<DWORD>(row);
  return 1;
}

// A child window of the class and normal styles becomes an area of the filter's type, its text
// the window's title and its states those the window detector read from the control as a window
// of the named kind.
void add_milestone_window_rule(Detect_Atlas* map, LIST3* rules, const WCHAR* class_pattern, DWORD style_mask,
                               DWORD style_value, const char* kind, DetectFilter* opened_filter) {
  auto* rule = new WinDetRule(map, rules, RULE_NO_TARGET);
  if (rule == nullptr) return;
  SetString(&rule->record.classname, class_pattern);
  rule->record.style[STYLE_NORMAL] = {style_mask, style_value};
  rule->record.level = CHILD;
  rule->record.style_set = kind_row(kind);
  auto* target = new DetRuleTarget(&rule->targets);
  if (target != nullptr) target->filter = opened_filter;
}
