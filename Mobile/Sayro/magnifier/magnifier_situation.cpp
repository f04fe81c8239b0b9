// What the magnifier takes from the reader situation: whether each highlight may show, the
// exclusion region, and the focus highlights after each action; and the pointer highlight.
#include <algorithm>
#include <initializer_list>

#include "area.h"
#include "continuous_reading.h"
#include "detect_filter.h"
#include "detection_lock.h"
#include "magnifier.h"
#include "mchar.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "settings_records.h"
#include "situation.h"
#include "text_runs.h"

namespace {

constexpr DWORD FILTER_EXCLUDED_FROM_HIGHLIGHTS = 64;
constexpr DWORD AREA_FLAG2_NO_DOCUMENT_HIGHLIGHT = 0x8000000;
constexpr DWORD POINTER_HIDES_FOCUS_SHOW_MODE = 3;

MAGNIFIER_STATE& state() { return magnifier_state; }

bool highlights_switched_on() {
  const OutputSettings* profile = magnifier_profile();
  return profile != nullptr && profile->hl_on != 0;
}

USABLE_SCREEN usable_screen() { return USABLE_SCREEN{state().usable.cx, state().usable.cy}; }

bool document_read(const ReaderSituation* situation) {
  return situation != nullptr && (situation->mode_flags & MODE_DOCUMENT_READ) != 0;
}

DWORD reading_mode_of(const ReaderSituation* situation) {
  return situation != nullptr ? situation->reading_mode : READ_PHYSICAL_FOCUS;
}

// Adds the locations of the areas whose filter keeps highlights off; walks into the others.
HRGN add_excluded_areas(Area* first, HRGN into) {
  for (Area* area = first; area != nullptr; area = area->next_area()) {
    bool excluded = area->filter != nullptr && (area->filter->record.flags & FILTER_EXCLUDED_FROM_HIGHLIGHTS) != 0;
    if (excluded) into = combine_regions(into, copy_region(&area->loc), RGN_OR);
    else into = add_excluded_areas(area->first_child_area(), into);
  }
  return into;
}

void rebuild_exclusion(const ReaderSituation* situation) {
  if (state().exclusion != nullptr) DeleteObject(state().exclusion);
  Area* root = situation->situation != nullptr ? situation->situation->root : nullptr;
  state().exclusion = add_excluded_areas(root, nullptr);
}

RECT intersection(const RECT& a, const RECT& b) {
  RECT out{};
  IntersectRect(&out, &a, &b);
  return out;
}

// The character at the focus index: its rectangle, or none (no runs, the blank placeholder);
// the gap code stands for the focus character rectangle itself.
bool character_at_index(const FocusInfo& info, RECT* out) {
  if (info.text_runs == nullptr) return false;
  const MCHAR* character = info.text_runs->char_at(info.caret_index);
  if (character == nullptr || character == &mc_space) return false;
  *out = character->code == CODE_GAP ? info.character_rect : character->rect;
  return true;
}

// The box of the word at the focus index, gaps left out.
bool word_at_index(const FocusInfo& info, RECT* out) {
  long start = 0;
  long end = 0;
  if (info.text_runs == nullptr || !info.text_runs->word_at(info.caret_index, &start, &end)) return false;
  RECT box{};
  for (long index = start; index <= end; ++index) {
    const MCHAR* character = info.text_runs->char_at(index);
    if (character == nullptr || character == &mc_space || character->code == CODE_GAP) continue;
    UnionRect(&box, &box, &character->rect);
  }
  *out = box;
  return !IsRectEmpty(&box);
}

// The word being read in document reading, cut to the rectangle of reading; false for none.
bool document_word(const ReaderSituation* situation, const FocusInfo& info, RECT* out) {
  if (!document_read(situation)) return false;
  if (info.focus_area != nullptr && (info.focus_area->flags2 & AREA_FLAG2_NO_DOCUMENT_HIGHLIGHT)) return false;
  // FIXME: the queued entry's progress word has no counterpart in the queue of word regions;
  // the oldest region still queued stands for the entry being spoken.
  SpokenWordRegion* region = oldest_word_region(const_cast<ReaderSituation*>(situation));
  if (region == nullptr) return false;
  *out = intersection(region->loc.rectangle, situation->rectangle);
  return !IsRectEmpty(out);
}

RECT cursor_area_on_screen(const VirtualFocus* cursor) {
  if (cursor == nullptr || cursor->area == nullptr) return RECT{};
  return intersection(cursor->area->loc.rectangle, RECT{0, 0, state().usable.cx, state().usable.cy});
}

}  // namespace

void note_situation_modes(const ReaderSituation* situation) {
  state().seen_mode_flags = situation != nullptr ? situation->mode_flags : 0;
  state().seen_reading_mode = reading_mode_of(situation);
}

bool highlight_may_show(int index) {
  bool on = highlights_switched_on();
  bool document = (state().seen_mode_flags & MODE_DOCUMENT_READ) != 0;
  bool reading_cursor = state().seen_reading_mode == READ_READING_CURSOR;
  switch (index) {
    case HIGHLIGHT_POINTER: return on && !document;
    case HIGHLIGHT_LINE:
    case HIGHLIGHT_BEAM:
    case HIGHLIGHT_FOCUS: return on && !document && !reading_cursor;
    case HIGHLIGHT_CURSOR_CHARACTER:
    case HIGHLIGHT_CURSOR_LINE: return reading_cursor;
    case HIGHLIGHT_DOCUMENT_WORD:
    case HIGHLIGHT_DOCUMENT_LINE: return document;
    default: return true;
  }
}

void update_pointer_highlight(bool moving) {
  if (!highlights_switched_on()) return;
  MAGNIFIER_STATE& s = state();
  HighlightObject& pointer = s.highlights[HIGHLIGHT_POINTER];
  HRGN region = nullptr;
  bool visible = false;
  if (pointer.style.on != 0 && pointer.may_show) {
    POINTER_MOMENT moment{s.pointer, moving, s.pointer_timer != 0, s.key_shown, s.follow_pointer};
    region = pointer_highlight_region(pointer.style, moment, usable_screen(), &visible);
  }
  set_highlight_region(pointer, region, s.exclusion);
  show_highlight(pointer, visible);
  if (!s.follow_pointer) return;
  for (int index : {HIGHLIGHT_BEAM, HIGHLIGHT_LINE, HIGHLIGHT_FOCUS})
    if (s.highlights[index].style.show == POINTER_HIDES_FOCUS_SHOW_MODE) show_highlight(s.highlights[index], false);
}

void compute_focus_highlights(ReaderSituation* situation) {
  rebuild_exclusion(situation);
  const FocusInfo& info = situation->current_info;
  FOCUS_SCENE scene{};
  scene.highlights_on = highlights_switched_on();
  scene.reading_mode = situation->reading_mode;
  scene.focus_kind = info.focus_kind;
  scene.has_text_runs = info.text_runs != nullptr;
  scene.character = info.character_rect;
  scene.line = info.line_rect;
  scene.object = info.object_rect;
  scene.area = info.area_rect;
  RECT character{};
  RECT word{};
  RECT reading{};
  if (character_at_index(info, &character)) scene.character_at_index = &character;
  if (word_at_index(info, &word)) scene.word_at_index = &word;
  VirtualFocus* cursor = situation->current_cursor;
  scene.has_reading_cursor = cursor != nullptr;
  if (scene.reading_mode == READ_READING_CURSOR && cursor != nullptr) {
    scene.area = cursor_area_on_screen(cursor);
    scene.at_character = cursor->at_character != 0;
    if (document_word(situation, info, &reading)) scene.document_word = &reading;
  }
  scene.key_shown = state().key_shown;
  scene.following_pointer = state().follow_pointer;
  scene.view_on = (state().flags & MAG_FLAG_DEVICE_SWITCH) != 0;
  scene.screen = usable_screen();
  apply_focus_highlights(state().highlights, scene, state().exclusion);
}

void magnifier_follow_situation(ReaderSituation* situation) {
  if (situation == nullptr) return;
  DWORD hotkeys_mode = current_hotkeys_mode;
  bool changed = false;
  {
    MagnifierLock lock;
    if (!state().active) return;
    changed = hotkeys_mode != state().last_hotkeys_mode || situation->reading_mode != state().last_reading_mode;
    state().last_hotkeys_mode = hotkeys_mode;
    state().last_reading_mode = situation->reading_mode;
    note_situation_modes(situation);
  }
  if (changed) magnifier_update(0);
  MagnifierLock lock;
  if (state().reset) {
    state().reset = false;
    state().follow_pointer = false;
  }
  compute_focus_highlights(situation);
}
