// The focus stages of a reader situation: stage 0 chooses the focus and the reading mode,
// stage 1 locates the focus area, stage 2 analyses the focus and builds the area chain.
#include "applications.h"
#include "area.h"
#include "area_types.h"
#include "focus.h"
#include "focus_analysis.h"
#include "focus_links.h"
#include "options.h"
#include "output_map_selection.h"
#include "reader_links.h"
#include "reader_state.h"
#include "reader_situation.h"
#include "reading_cursor_modes.h"
#include "focus_stage_links.h"
#include "situation.h"
#include "text_runs.h"
#include "wininfo.h"

namespace {

// Focus flags the stages read.
constexpr DWORD FOCUS_NO_PHYSICAL_SEARCH = 0x40;
constexpr DWORD DOCUMENT_FOCUS_FLAGS = 2;
constexpr int FIND_UNCOVERED_NEW = 5;
constexpr int FIND_UNCOVERED = 4;
constexpr DWORD ALL_ATTRIBUTES = 0xFFFFFFFF;
constexpr BYTE TEXT_KIND_MULTI_LINE = 6;
// Reader mode bits: a reading cursor is read; the reading-cursor keys act on the physical focus.
constexpr DWORD READER_MODE_READING_CURSOR = 0x2;
constexpr DWORD READER_MODE_CURSOR_KEYS = 0x400;

Area* parent_of(Area* area) { return static_cast<Area*>(area->parent); }

// The application of a window area: its window record's while detection's links are there,
// else the area's own (a situation handed to the reader has its detection links cleared).
Applic* application_of(Area* window_area) {
  if (window_area == nullptr) return nullptr;
  if (window_area->window_record == nullptr) return window_area->application;
  ApplicProcess* process = window_area->window_record->application;
  return process != nullptr ? process->owner : window_area->application;
}

bool is_window_level(const Area* area) { return (area_data[area->type].level_bits & 0x6) != 0; }

// A focus of the previous situation's choice still lies in the window area.
bool still_in_window(Focus* focus, Area* window_area) {
  if (window_area == nullptr) return true;
  if (focus->CompareType() < READER_FOCUS_TYPES) {
    int relation = loc_compare_loc(&focus->loc, &window_area->loc, 0);
    return relation == 1 || relation == 2;
  }
  return focus->area == window_area || focus->object_area == window_area;
}

bool vf_lock_on() {
  LONG value = 0;
  return get_option(OPTION_VF_LOCK, &value, OPTION_VOICE_ROLE, 0, 0) && value != 0;
}

}  // namespace

void find_window_areas(FocusInfo* info) {
  info->inner_window_area = info->top_window_area = nullptr;
  Focus* focus = info->focus;
  if (focus == nullptr) return;
  for (Area* area = focus->area; area != nullptr; area = parent_of(area)) {
    if (!is_window_level(area)) continue;
    if (info->top_window_area == nullptr) info->top_window_area = area;
    if (area->type != DOCUMENT) {
      info->inner_window_area = area;
      return;
    }
  }
}

void ReaderSituation::update_focus() {
  focus_find();
  focus_locate();
  focus_chain();
}

void ReaderSituation::advance_focus_stages(DWORD stage) {
  while (focus_stage < stage && focus_stage < 3) {
    switch (focus_stage) {
      case 0: focus_find(); break;
      case 1: focus_locate(); break;
      default: focus_chain(); break;
    }
  }
}

void ReaderSituation::note_application_change() {
  if (previous == nullptr) return;
  Area* old_window = previous->current_info.window_area;
  if (old_window == nullptr) current_cursor = nullptr;
  Area* new_window = current_info.window_area;
  if (old_window == nullptr || new_window == nullptr) return;
  if (application_of(old_window) == application_of(new_window)) return;
  situation_from_key = 1;
  const FOCUS_STAGE_LINKS& links = focus_stage_links();
  if (!(mode_flags & MODE_DOCUMENT_READ)) {
    current_cursor = nullptr;
    if (!vf_lock_on() && !links.pointer_button_held()) mode_flags = 0;
  } else if (!links.document_read_application(new_window)) {
    mode_flags = MODE_DOCUMENT_READ;
    links.restart_document_read();
  }
}

void ReaderSituation::choose_focus() {
  Area* window_area = current_info.window_area;
  Focus* focus = situation->find_a_focus(FIND_UNCOVERED_NEW, &situation->focus_window_loc,
                                         window_area);
  if (focus == nullptr && previous != nullptr && previous->chosen_focus != nullptr) {
    for (List3* element = situation->foci.first; element != nullptr; element = element->next) {
      auto* candidate = static_cast<Focus*>(element);
      if (candidate->twin != previous->chosen_focus) continue;
      if (still_in_window(candidate, window_area)) focus = candidate;
      break;
    }
  }
  if (focus == nullptr)
    focus = situation->find_a_focus(FIND_UNCOVERED, &situation->focus_window_loc, window_area);
  chosen_focus = focus;
}

void ReaderSituation::decide_reading_mode() {
  if (mode_flags & MODE_DOCUMENT_READ) {
    reading_mode = READ_READING_CURSOR;
  } else if (mode_flags & MODE_CURSOR_KEYS) {
    reading_mode = READ_PHYSICAL_WITH_CURSOR_KEYS;
  } else if (mode_flags & MODE_READING_CURSOR_BITS) {
    if ((mode_flags & MODE_READING_CURSOR_BITS) != MODE_READING_CURSOR_BITS)
      reading_mode = READ_READING_CURSOR;
  } else if (sticky_cursor != nullptr) {
    reading_mode = READ_READING_CURSOR;
    current_cursor = sticky_cursor;
  } else {
    // A cursor that claims no focus and remembers the reading-cursor mode keeps the mode on.
    DWORD mode = current_cursor != nullptr ? focus_stage_links().reading_cursor_mode(current_cursor) : 0;
    reading_mode = !(mode & VF_CLAIMS_FOCUS) && (mode & VF_REMEMBER) ? READ_READING_CURSOR : READ_PHYSICAL_FOCUS;
  }
}

void ReaderSituation::focus_find() {
  const FOCUS_STAGE_LINKS& links = focus_stage_links();
  delete substitute_focus;
  substitute_focus = nullptr;
  current_info.init();
  second_info.init();
  sticky_cursor = nullptr;
  chosen_focus = nullptr;
  current_info.window_area = situation->focus_window_area;
  if (previous != nullptr) {
    reset_focus_links(previous);
    reset_focus_links(this);  // a second run of the stage starts from no links
    link_foci_to_previous();
  }
  note_application_change();
  choose_focus();
  if (chosen_focus == nullptr) make_substitute_focus();
  links.choose_reading_cursor(this);
  if (current_cursor == nullptr && reading_cursors.first == nullptr && previous != nullptr) {
    Area* over = situation->top_window_area != nullptr ? situation->top_window_area
                                                       : situation->focus_window_area;
    VirtualFocus* made = links.make_document_focus(this, over, DOCUMENT_FOCUS_FLAGS);
    if (made != nullptr) current_cursor = made;
  }
  if (current_info.window_area != nullptr && current_info.window_area->type == ALTTAB)
    mode_flags = 0;
  decide_reading_mode();
  if (reading_mode == READ_READING_CURSOR) {
    current_info.focus = reinterpret_cast<Focus*>(current_cursor);
    current_info.line_scope = 2;
    reader_command_links.set_reader_mode_bits(READER_MODE_READING_CURSOR, READER_MODE_CURSOR_KEYS);
  } else {
    current_info.focus = chosen_focus;
    current_info.line_scope = links.output_map_line_switch() ? 1 : 0;
    if (reading_mode == READ_PHYSICAL_WITH_CURSOR_KEYS)
      reader_command_links.set_reader_mode_bits(READER_MODE_CURSOR_KEYS, READER_MODE_READING_CURSOR);
    else
      reader_command_links.set_reader_mode_bits(0, READER_MODE_READING_CURSOR | READER_MODE_CURSOR_KEYS);
  }
  paused = 0;
  Focus* focus = current_info.focus;
  if (focus != nullptr && !(focus->state & FOCUS_NO_PHYSICAL_SEARCH)) focus->FindPhysicalFocus(this);
  find_window_areas(&current_info);
  links.track_application(this, current_info.top_window_area);
  select_output_map_for(current_info.top_window_area, application);
  focus_stage = 1;
}

void ReaderSituation::focus_locate() {
  const FOCUS_STAGE_LINKS& links = focus_stage_links();
  if (focus_stage < 1) focus_find();
  Focus* focus = current_info.focus;
  if (focus == nullptr) {
    chain_length = 0;
    focus_stage = 2;
    return;
  }
  focus->reserved2 = focus_refresh_flag ? ALL_ATTRIBUTES : links.attribute_filter_mask();
  if (focus->CompareType() >= READER_FOCUS_TYPES) current_info.clear();
  focus->ReportAreas();
  area_chain[0] = situation->root;
  chain_length = 0;
  links.locate_focus_area(&current_info, situation);
  if (reading_mode == READ_PHYSICAL_WITH_CURSOR_KEYS && previous != nullptr &&
      previous->reading_mode == READ_PHYSICAL_WITH_CURSOR_KEYS) {
    Area* now = current_info.focus_area;
    Area* before = previous->current_info.focus_area;
    if (now != nullptr && before != nullptr && now->type != before->type) {
      // Without the cursor-keys bit the stages cannot come back to mode 2.
      mode_flags &= ~MODE_CURSOR_KEYS;
      focus_find();
      focus_locate();
      return;
    }
  }
  focus_stage = 2;
}

namespace {

// The next area of the chain walk: a menu's parent menu is its next sibling.
Area* chain_step(Area* area) {
  auto* sibling = static_cast<Area*>(area->next);
  if (area->type == MENU && sibling != nullptr && sibling->type == MENU) return sibling;
  return static_cast<Area*>(area->parent);
}

}  // namespace

void ReaderSituation::focus_chain() {
  const FOCUS_STAGE_LINKS& links = focus_stage_links();
  if (focus_stage < 2) focus_locate();
  links.analyse_focus_info(&current_info, &second_info);
  DWORD& selection = current_info.selection_state;
  if (selection == SELECTION_NO_CHANGE) {
    if (current_situation != nullptr && current_situation->previous != nullptr)
      selection = current_situation->previous->current_info.selection_state | SELECTION_NO_CHANGE;
  } else if (selection == SELECTION_NOT_ANALYSED) {
    links.selection_analysis(this);
  }
  Area* focus_area = current_info.focus_area;
  if (focus_area == nullptr) {
    area_chain[0] = situation->root;
    chain_length = 0;
    focus_stage = 3;
    return;
  }
  // A multi-line field's line is built here when the analysis built none (an area focus).
  if (text_kind_byte(focus_area) == TEXT_KIND_MULTI_LINE && current_info.text_runs == nullptr)
    links.build_focus_line(&current_info);
  // The walk keeps the areas nearest the focus when the way to the root is longer than the chain.
  Area* walk[AREA_CHAIN_LENGTH];
  DWORD steps = 0;
  for (Area* area = focus_area; area != nullptr && area->type != ROOT && steps < AREA_CHAIN_LENGTH;
       area = chain_step(area))
    walk[steps++] = area;
  for (DWORD i = 0; i < steps; ++i) area_chain[i] = walk[steps - 1 - i];
  chain_length = steps;
  focus_stage = 3;
}

const MCHAR* refocus_and_read_character() {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return nullptr;
  rs->focus_locate();
  rs->focus_chain();
  const FocusInfo& info = rs->current_info;
  const TextRuns* runs = info.text_runs;
  if (info.focus_kind != FOCUS_KIND_TEXT || runs == nullptr) return nullptr;
  if (info.caret_index < 0 || info.caret_index >= runs->char_count) return nullptr;
  return runs->char_at(info.caret_index);
}
