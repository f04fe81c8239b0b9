// Window rules of the delivered default map.
#pragma once

#include <windows.h>

#include <string>

class Detect_Atlas;
class DetectFilter;
struct LIST3;

// Appends to `rules` a window rule for visible windows of the class pattern and relation
// (any title, the general kind row) whose one target takes the opened filter.
void add_window_rule(Detect_Atlas* map, LIST3* rules, const WCHAR* class_pattern, DWORD relation,
                     DetectFilter* opened_filter);
class DetRule;

// The class pattern (UTF-16) and relation of a window rule, for the checks of the written map.
void window_rule_facts(const DetRule* rule, std::u16string* class_pattern, DWORD* relation);
