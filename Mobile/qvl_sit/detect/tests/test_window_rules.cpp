#include "tests/test_window_rules.h"

#include "win_detrule.h"

DetRule* new_window_rule(Detect_Atlas* map, DWORD flags_word) {
  auto* rule = new WinDetRule(map, nullptr, RULE_NOT_LISTED);
  rule->flags = flags_word;
  return rule;
}

void delete_window_rule(DetRule* rule) { delete static_cast<WinDetRule*>(rule); }
