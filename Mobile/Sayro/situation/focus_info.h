// The analysed focus: which area is in focus, whether it is text, a control or a plain area,
// the focus line as text runs with the caret in it, the focus rectangle, the selection state
// and four rectangles for highlighting. Each reader situation holds two.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "location.h"

class Area;
class Focus;
class TextRuns;

// Focus kinds.
enum FOCUS_KIND : DWORD { FOCUS_KIND_AREA = 0, FOCUS_KIND_TEXT = 1, FOCUS_KIND_CONTROL = 2 };

// Selection states; SELECTION_NO_CHANGE is added to the others.
enum SELECTION_STATE : DWORD {
  SELECTION_NOT_ANALYSED = 0,
  SELECTION_NOTHING = 2,
  SELECTION_SELECTED = 4,
  SELECTION_UNSELECTED = 8,
  SELECTION_GONE = 16,
  SELECTION_NO_CHANGE = 0x20,
};

class FocusInfo {
 public:
  FocusInfo();
  ~FocusInfo();
  FocusInfo(const FocusInfo&) = delete;
  FocusInfo& operator=(const FocusInfo&) = delete;

  // Empties every field and the location (the region is freed).
  void init();
  // Frees the text runs and clears what the analysis fills, keeping the window area, the
  // focus, the window-level areas and the focus area.
  void clear();

  Area* window_area = nullptr;
  Focus* focus = nullptr;
  DWORD line_scope = 0;
  Area* inner_window_area = nullptr;
  Area* top_window_area = nullptr;
  Area* focus_area = nullptr;
  DWORD focus_kind = 0;
  Area* control_area = nullptr;
  Area* line_start = nullptr;
  TextRuns* text_runs = nullptr;  // owned
  Area* text_segment = nullptr;
  long segment_index = 0;
  long caret_index = 0;
  DWORD gap_position = 0;
  DWORD cleared_word = 0;
  location loc = {};
  DWORD selection_state = 0;
  RECT character_rect = {};
  RECT line_rect = {};
  RECT object_rect = {};
  RECT area_rect = {};
};
static_assert(sizeof(FocusInfo) == 37 * 4);
static_assert(offsetof(FocusInfo, loc) == 15 * 4);

// Copies the whole record; the copy gets no text runs and its own copy of the location.
void copy_focus_info(FocusInfo* to, const FocusInfo* from);
