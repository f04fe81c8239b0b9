// Window rules for tests whose files cannot read the window kinds' header beside the map's.
#pragma once

#include <windows.h>

#include <string>

class Detect_Atlas;
class DetRule;
class WININFO;

// A window rule of the map (not listed) with one default target and the flags word.
DetRule* new_window_rule(Detect_Atlas* map, DWORD flags_word);
void delete_window_rule(DetRule* rule);
// A window rule appended to the map's window rules with one default target: the class pattern,
// title "*", a visible window, the relation and the kind row.
DetRule* add_window_rule(Detect_Atlas* map, const WCHAR* class_pattern, DWORD level, DWORD kind);
DWORD window_rule_kind(const DetRule* rule);
// The window part of a window rule as "class|title|mask/value|ex mask/ex value|level|control
// id|kind id|flags", the style words and flags in hex.
std::string window_rule_text(const DetRule* rule);

// Prepares the window kinds (their required bits and class index).
void prepare_window_kinds();
// The kind row of a kind's name; 0 when none.
DWORD kind_row(const char* name);
int kind_allowed(DWORD row, const WININFO* record);
DWORD kind_control_flags(DWORD row);
// The kind of a record by its class and styles.
DWORD kind_of_window(const WININFO* record);
