// Window rules of the delivered default map.
#pragma once

#include <windows.h>

class Detect_Atlas;
class DetectFilter;
struct LIST3;

// Appends to `rules` a window rule for visible windows of the class pattern and relation
// (any title, the general kind row) whose one target takes the opened filter.
void add_window_rule(Detect_Atlas* map, LIST3* rules, const WCHAR* class_pattern, DWORD relation,
                     DetectFilter* opened_filter);
