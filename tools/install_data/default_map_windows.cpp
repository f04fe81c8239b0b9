// The window rules of the delivered default map. Kept apart from the map's other parts: the
// window rules' headers and the map's text headers each define a style type of their own.
#include "default_map_windows.h"

#include "det_rule.h"
#include "heap_strings.h"
#include "win_detrule.h"
#include "window_kinds.h"

void add_window_rule(Detect_Atlas* map, LIST3* rules, const WindowRuleFacts& facts, DetectFilter* opened_filter) {
  auto* rule = new WinDetRule(map, rules, RULE_NO_TARGET);
  if (rule == nullptr) return;
  SetString(&rule->record.classname, facts.class_pattern);
  rule->record.level = facts.relation;
  if (facts.window_kind != 0) rule->record.style_set = facts.window_kind;
  STYLE_MASK_VALUE& style = rule->record.style[STYLE_NORMAL];
  style.mask |= facts.style_mask;
  style.value = (style.value & ~facts.style_mask) | facts.style_value;
  auto* target = new DetRuleTarget(&rule->targets);
  if (target == nullptr) return;
  target->filter = opened_filter;
  if (facts.untitled) target->record.flags &= ~TARGET_TEXT_SOURCE;
}

DWORD window_rule_text_source(const DetRule* rule) {
  const DetRuleTarget* target = rule->first_target();
  return target != nullptr ? target->record.flags & TARGET_TEXT_SOURCE : 0;
}

void window_rule_facts(const DetRule* rule, std::u16string* class_pattern, DWORD* relation) {
  const WIN_DETRULE& record = static_cast<const WinDetRule*>(rule)->record;
  *class_pattern = record.classname != nullptr ? record.classname : u"";
  *relation = record.level;
}

void window_rule_style(const DetRule* rule, DWORD* mask, DWORD* value) {
  const STYLE_MASK_VALUE& style = static_cast<const WinDetRule*>(rule)->record.style[STYLE_NORMAL];
  *mask = style.mask;
  *value = style.value;
}

DWORD window_rule_kind(const DetRule* rule) { return static_cast<const WinDetRule*>(rule)->record.style_set; }

DWORD window_kind_named(const std::string& name) {
  for (int row = 1; row < STYLE_SET_ROWS; ++row)
    if (style_set_data[row].name != nullptr && name == style_set_data[row].name) return static_cast<DWORD>(row);
  return 0;
}
