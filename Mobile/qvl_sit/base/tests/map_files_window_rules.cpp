// The window-rule parts of the map file tests.
#include <string>

#include "heap_strings.h"
#include "map_files_fixture.h"
#include "win_detrule.h"

namespace {

std::string narrow(const WCHAR* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text < 128 ? *text : '?');
  return result;
}

void fill_record(WIN_DETRULE* record, const WCHAR* class_name, const WCHAR* title, DWORD level) {
  SetString(&record->classname, class_name);
  SetString(&record->windowtextW, title);
  record->style[STYLE_NORMAL].mask = 0x10C00000;
  record->style[STYLE_NORMAL].value = 0x10000000;
  record->style[STYLE_EXTENDED].mask = 0x8;
  record->style[STYLE_EXTENDED].value = 0x8;
  record->level = level;
  record->control_id = 1001;
  record->style_set = 2;
  record->flags = CHILD_RULES_ANY_TITLE;
}

}  // namespace

DetRule* add_test_window_rule(Detect_Atlas* map, DetectFilter*, unsigned long level) {
  auto* rule = new WinDetRule(map, map_rule_list(map, RULE_TYPE_WINDOW, 0), RULE_NO_TARGET);
  SetString(&rule->desc, u"Main window");
  fill_record(&rule->record, u"Reckoner*", u"Calc?", level);
  rule->flags = WIN_RULE_KEEP_AMPERSANDS;
  auto* child = new WinDetChildRule(&rule->children);
  fill_record(&child->record, u"Edit", u"", 4);
  return rule;
}

std::string window_rule_text(const DetRule* base) {
  const auto* rule = static_cast<const WinDetRule*>(base);
  int children = 0;
  for (const List3* child = rule->children.first; child != nullptr; child = child->next) ++children;
  const WIN_DETRULE& r = rule->record;
  return narrow(r.classname) + "|" + narrow(r.windowtextW) + "|" + std::to_string(r.level) + "|" +
         std::to_string(r.style_set) + "|" + std::to_string(r.flags) + "|" + std::to_string(rule->flags) +
         "|" + std::to_string(children);
}

std::string window_class_of(const DetRule* base) {
  return base != nullptr ? narrow(static_cast<const WinDetRule*>(base)->record.classname) : "";
}

int window_rule_count(Detect_Atlas* map) {
  int count = 0;
  for (List3* rule = map_rule_list(map, RULE_TYPE_WINDOW, 0)->first; rule != nullptr; rule = rule->next) ++count;
  return count;
}
