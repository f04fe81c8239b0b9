// Hands the reading of areas and the say functions to the parts that call them through links:
// the utterance's item-kind table, attribute-rule test and font records, the description of areas (shortcut
// and table labels), the focus stages' text comparison and the library's spoken text of an
// area.
#pragma once

#include <windows.h>

class Area;

void connect_area_reading();
// A new heap string of what is said for the area with the prompt levels; null when nothing.
WCHAR* area_spoken_text(Area* area);
// 1 when the two areas speak the same text with the text levels.
int areas_speak_alike(Area* first, Area* second);
