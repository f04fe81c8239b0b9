// Window rules of the delivered default map.
#pragma once

#include <windows.h>

#include <string>

class Detect_Atlas;
class DetectFilter;
struct LIST3;

// Appends to `rules` a window rule for visible windows of the class pattern and relation
// (any title) whose one target takes the opened filter. The rule names the window kind row
// under which such a window's control state is read; 0 leaves the general kind row.
void add_window_rule(Detect_Atlas* map, LIST3* rules, const WCHAR* class_pattern, DWORD relation,
                     DWORD window_kind, DetectFilter* opened_filter);
// The row of the window kind of that name in the library's kind table; 0 when none has it.
DWORD window_kind_named(const std::string& name);
class DetRule;

// The class pattern (UTF-16) and relation of a window rule, for the checks of the written map.
void window_rule_facts(const DetRule* rule, std::u16string* class_pattern, DWORD* relation);
// The window kind row a window rule names.
DWORD window_rule_kind(const DetRule* rule);
