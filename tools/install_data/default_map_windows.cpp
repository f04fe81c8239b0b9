// The window rules of the delivered default map. Kept apart from the map's other parts: the
// window rules' headers and the map's text headers each define a style type of their own.
#include "default_map_windows.h"

#include "det_rule.h"
#include "heap_strings.h"
#include "win_detrule.h"
#include "window_kinds.h"

void add_window_rule(Detect_Atlas* map, LIST3* rules, const WCHAR* class_pattern, DWORD relation,
                     DWORD window_kind, DetectFilter* opened_filter) {
  auto* rule = new WinDetRule(map, rules, RULE_NO_TARGET);
  if (rule == nullptr) return;
  SetString(&rule->record.classname, class_pattern);
  rule->record.level = relation;
  if (window_kind != 0) rule->record.style_set = window_kind;
  auto* target = new DetRuleTarget(&rule->targets);
  if (target != nullptr) target->filter = opened_filter;
}

void window_rule_facts(const DetRule* rule, std::u16string* class_pattern, DWORD* relation) {
  const WIN_DETRULE& record = static_cast<const WinDetRule*>(rule)->record;
  *class_pattern = record.classname != nullptr ? record.classname : u"";
  *relation = record.level;
}

DWORD window_rule_kind(const DetRule* rule) { return static_cast<const WinDetRule*>(rule)->record.style_set; }

DWORD window_kind_named(const std::string& name) {
  for (int row = 1; row < STYLE_SET_ROWS; ++row)
    if (style_set_data[row].name != nullptr && name == style_set_data[row].name) return static_cast<DWORD>(row);
  return 0;
}
