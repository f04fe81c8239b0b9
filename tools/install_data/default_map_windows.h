// Window rules of the delivered default map.
#pragma once

#include <windows.h>

#include <string>

class Detect_Atlas;
class DetectFilter;
struct LIST3;

// What a window rule of the default map matches: visible windows of the class pattern and
// relation (any title) whose normal style has the bits under `style_mask` at `style_value`.
// The rule names the window kind row under which such a window's control state is read; 0
// leaves the general kind row.
struct WindowRuleFacts {
  const WCHAR* class_pattern;
  DWORD relation;
  DWORD window_kind;
  DWORD style_mask;
  DWORD style_value;
  bool untitled;  // the area takes no text from the window's title
};

// Appends to `rules` a window rule of those facts whose one target takes the opened filter.
void add_window_rule(Detect_Atlas* map, LIST3* rules, const WindowRuleFacts& facts, DetectFilter* opened_filter);
// The row of the window kind of that name in the library's kind table; 0 when none has it.
DWORD window_kind_named(const std::string& name);
class DetRule;

// The class pattern (UTF-16) and relation of a window rule, for the checks of the written map.
void window_rule_facts(const DetRule* rule, std::u16string* class_pattern, DWORD* relation);
// The window kind row a window rule names.
DWORD window_rule_kind(const DetRule* rule);
// The text source of a window rule's target: TEXT_SOURCE_TITLE, or 0 for an untitled rule.
DWORD window_rule_text_source(const DetRule* rule);
// The normal style mask and value a window rule matches.
void window_rule_style(const DetRule* rule, DWORD* mask, DWORD* value);
