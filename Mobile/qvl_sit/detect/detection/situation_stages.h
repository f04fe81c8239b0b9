// The stages of the situation pipeline after the area tree is grown.
#pragma once

#include <windows.h>

class Area;
class Situation;

// Virtual objects of the situation rules, innermost areas first.
void virtual_object_stage(Situation* situation);
// Wraps the areas of DOM filters in their two containers.
void dom_stage(Situation* situation);
// Console markers: the shift of each console of the top window against the previous
// situation, and new markers.
void console_stage(Situation* situation, Situation* previous);
// The scrolling of the top window's tracked areas against the previous situation.
void scroll_stage(Situation* situation);
// False when the foci, the focus regions or the trees inside the damaged region differ, or
// there is no damaged region.
bool same_screen(const Situation* now, const Situation* before, HRGN damaged);
// The previous situation made by detection, on the list before this one.
Situation* previous_detection(Situation* situation);
