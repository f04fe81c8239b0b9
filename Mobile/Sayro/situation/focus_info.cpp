// The focus info record: initialisation, clearing and copying.
#include "focus_info.h"

#include "focus_stage_links.h"

FocusInfo::FocusInfo() = default;

FocusInfo::~FocusInfo() { init(); }

void FocusInfo::init() {
  window_area = nullptr;
  focus = nullptr;
  inner_window_area = nullptr;
  top_window_area = nullptr;
  focus_area = nullptr;
  line_scope = 0;
  clear();
}

void FocusInfo::clear() {
  if (text_runs != nullptr) focus_stage_links().delete_text_runs(text_runs);
  text_runs = nullptr;
  focus_kind = FOCUS_KIND_AREA;
  control_area = nullptr;
  line_start = nullptr;
  text_segment = nullptr;
  segment_index = 0;
  caret_index = 0;
  gap_position = 0;
  cleared_word = 0;
  empty_loc(&loc);
  selection_state = SELECTION_NOT_ANALYSED;
  character_rect = {};
  line_rect = {};
  object_rect = {};
  area_rect = {};
}

void copy_focus_info(FocusInfo* to, const FocusInfo* from) {
  if (to == from) return;
  to->clear();
  // Every field but the owned ones is a plain word or rectangle.
  to->window_area = from->window_area;
  to->focus = from->focus;
  to->line_scope = from->line_scope;
  to->inner_window_area = from->inner_window_area;
  to->top_window_area = from->top_window_area;
  to->focus_area = from->focus_area;
  to->focus_kind = from->focus_kind;
  to->control_area = from->control_area;
  to->line_start = from->line_start;
  to->text_segment = from->text_segment;
  to->segment_index = from->segment_index;
  to->caret_index = from->caret_index;
  to->gap_position = from->gap_position;
  to->cleared_word = from->cleared_word;
  copy_loc(&to->loc, &from->loc);
  to->selection_state = from->selection_state;
  to->character_rect = from->character_rect;
  to->line_rect = from->line_rect;
  to->object_rect = from->object_rect;
  to->area_rect = from->area_rect;
}
