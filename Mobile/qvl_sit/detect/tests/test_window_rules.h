// Window rules for tests whose files cannot read the window kinds' header beside the map's.
#pragma once

#include <windows.h>

class Detect_Atlas;
class DetRule;

// A window rule of the map (not listed) with one default target and the flags word.
DetRule* new_window_rule(Detect_Atlas* map, DWORD flags_word);
void delete_window_rule(DetRule* rule);
