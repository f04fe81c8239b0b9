// What the map's rule search asks of window rules, for files that cannot read the window
// kinds' header beside the map's.
#pragma once

#include <windows.h>

class DetRule;
class Detect_Atlas;
class WININFO;
class WinDetRule;
struct LIST3;

// Between a window rule and its base, where the class is not complete.
const DetRule* base_of(const WinDetRule* rule);
WinDetRule* window_rule_of(DetRule* rule);

// A new window rule of the map with the defaults and one default target, in no list.
DetRule* new_unlisted_window_rule(Detect_Atlas* owner);
// The window rule's test of the window and its children.
int window_rule_matches(const DetRule* rule, const WININFO* window);
// The kind check of a window rule found for `window`, once the window was not re-read yet
// (`reread` 0): a rule naming a kind above 3 other than the window's re-reads the window's
// control state once under the rule's kind when the window allows that kind and the two kinds
// read different controls (`reread` becomes 1); when the window does not allow it, the rule
// takes the window's kind and the result is 1 (the map changed). 0 otherwise.
int settle_window_rule_kind(DetRule* rule, WININFO* window, int* reread);

// A window rule appended to `list` with the defaults only and no target, with patterns "*",
// the normal style pair, the relation and the kind row; null when memory is out.
DetRule* new_plain_window_rule(Detect_Atlas* owner, LIST3* list, DWORD style_mask, DWORD style_value,
                               DWORD level, DWORD kind);
// The row of the kind "General Window" that built-in window rules name.
DWORD general_window_kind();
