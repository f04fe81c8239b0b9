#include "tests/test_window_rules.h"

#include <stdio.h>
#include <string.h>

#include "heap_strings.h"
#include "win_detrule.h"

DetRule* new_window_rule(Detect_Atlas* map, DWORD flags_word) {
  auto* rule = new WinDetRule(map, nullptr, RULE_NOT_LISTED);
  rule->flags = flags_word;
  return rule;
}

void delete_window_rule(DetRule* rule) { delete static_cast<WinDetRule*>(rule); }

DetRule* add_window_rule(Detect_Atlas* map, const WCHAR* class_pattern, DWORD level, DWORD kind) {
  auto* rule = new WinDetRule(map, map_rule_list(map, RULE_TYPE_WINDOW, 0), 0);
  SetString(&rule->record.classname, class_pattern);
  rule->record.level = level;
  rule->record.style_set = kind;
  return rule;
}

DWORD window_rule_kind(const DetRule* rule) { return static_cast<const WinDetRule*>(rule)->record.style_set; }

namespace {

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(*text);
  return text == nullptr && out.empty() ? "<null>" : out;
}

}  // namespace

std::string window_rule_text(const DetRule* rule) {
  const WIN_DETRULE& r = static_cast<const WinDetRule*>(rule)->record;
  char numbers[160];
  snprintf(numbers, sizeof numbers, "|%lX/%lX|%lX/%lX|%lu|%lu|%lu|%lX",
           static_cast<unsigned long>(r.style[STYLE_NORMAL].mask),
           static_cast<unsigned long>(r.style[STYLE_NORMAL].value),
           static_cast<unsigned long>(r.style[STYLE_EXTENDED].mask),
           static_cast<unsigned long>(r.style[STYLE_EXTENDED].value), static_cast<unsigned long>(r.level),
           static_cast<unsigned long>(r.control_id),
           static_cast<unsigned long>(r.style_set < STYLE_SET_ROWS ? style_set_data[r.style_set].id : ~0u),
           static_cast<unsigned long>(r.flags));
  return narrow(r.classname) + "|" + narrow(r.windowtextW) + numbers;
}

void prepare_window_kinds() { init_window_kinds(); }

DWORD kind_row(const char* name) {
  for (DWORD row = 0; row < STYLE_SET_ROWS; ++row)
    if (style_set_data[row].name != nullptr && strcmp(style_set_data[row].name, name) == 0) return row;
  return 0;
}

int kind_allowed(DWORD row, const WININFO* record) { return style_set_allowed(static_cast<int>(row), record); }
DWORD kind_control_flags(DWORD row) { return style_set_data[row].control_flags; }
DWORD kind_of_window(const WININFO* record) { return static_cast<DWORD>(window_style_set(record)); }
