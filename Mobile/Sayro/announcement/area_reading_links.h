// Hands the reading of areas and the say functions to the parts that call them through links:
// the utterance's item-kind table, attribute-rule test and font records, the description of areas (shortcut
// and table labels), the focus stages' text comparison and the library's spoken text of an
// area.
#pragma once

#include <windows.h>

class Area;
struct BlockLinks;
struct DESCRIPTION_LINKS;
struct FOCUS_STAGE_LINKS;

// The entries of the reading of areas: the blocks' attribute-rule test and font records, the
// description of areas, the focus stages' text comparison.
void fill_area_reading_links(BlockLinks* blocks);
void fill_area_reading_links(DESCRIPTION_LINKS* description);
void fill_area_reading_links(FOCUS_STAGE_LINKS* links);
// The say functions in the utterance's item-kind table, the library's spoken text of an area
// and the text runs' speaker of embedded areas.
void connect_area_speakers();
// A new heap string of what is said for the area with the prompt levels; null when nothing.
WCHAR* area_spoken_text(Area* area);
// 1 when the two areas speak the same text with the text levels.
int areas_speak_alike(Area* first, Area* second);
