// The analysis of a focus info: where the focus is (its area, its window-level areas), what
// kind of focus it is, its text line as text runs with the caret in it, its rectangle, what
// became selected since the previous situation and the four highlight rectangles.
#pragma once

#include <windows.h>

#include "location.h"

class Area;
class Focus;
class FocusInfo;
class ReaderSituation;
class Situation;

// Stage 1: the focus area (situation null: no search of the smallest object).
void locate_focus_area(FocusInfo* info, Situation* situation);
Area* find_focus_object(Area* area, Focus* focus);
// The window-level areas (with the focus stages).
void find_window_areas(FocusInfo* info);
// Stage 2.
void analyse_focus_info(FocusInfo* current, FocusInfo* second);
void build_focus_line(FocusInfo* info);
Area* find_text_segment(Area* area, Focus* focus);
bool location_unresolved(const FocusInfo* info);
void selection_analysis(ReaderSituation* situation);
void set_highlight_rects(FocusInfo* info);

// The analysis's entries in the reader situation's focus stages.
struct FOCUS_STAGE_LINKS;
void fill_focus_analysis_links(FOCUS_STAGE_LINKS* links);

// The area bytes the analysis reads.
BYTE sort_byte(const Area* area);
BYTE text_kind_byte(const Area* area);
BYTE selection_byte(const Area* area);
bool single_line(const Area* area);
// A container made from a check control or a radio control.
bool is_checkable_container(const Area* area);
// The band of a text one pixel high at its first character's reference line.
RECT text_band(const Area* segment);

// Focus flags the analysis tests (the focus's state word).
constexpr DWORD FOCUS_LOOSE = 0x1;
constexpr DWORD FOCUS_CARET_ONLY = 0x10;
constexpr DWORD FOCUS_OWN_LOCATION = 0x40;
// Area state flag: no highlight rectangles.
constexpr DWORD AREA_NO_HIGHLIGHT = 0x8000000;
