// Reading of areas.
#include "area_reading.h"

#include "area.h"
#include "area_description.h"
#include "focus.h"
#include "link_orders.h"
#include "location.h"
#include "mstring.h"
#include "reader_levels.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_schema.h"
#include "text_runs.h"
#include "utterance.h"

namespace {

int label_depth = 0;
int member_depth = 0;

constexpr DWORD CONTINUATION_MARK = 0x80000000;  // in the second flag word

bool disjoint(const Area* area, const location* where) {
  return where != nullptr && loc_compare_loc(&area->loc, where, 0) == 0;
}

// The separator between two segments of a line: a space, a line break, or nothing.
void add_segment_separator(UString* out, const Area* previous, const Area* segment) {
  long previous_right = previous->loc.rectangle.right;
  long left = segment->loc.rectangle.left;
  if (previous_right < left) {
    bool continued = left - previous_right == 1 && (segment->flags2 & CONTINUATION_MARK) != 0 &&
                     is_text_level(previous) && is_text_level(segment) && area_has_text(previous) &&
                     area_has_text(segment);
    if (!continued) out->add_item(SEPARATOR_SPACE, 1);
  } else if (previous_right > left) {
    out->add_item(SEPARATOR_LINE_BREAK, 1);
  }
}

bool in_reading_cursor_mode(const ReaderSituation* situation) {
  return situation != nullptr && situation->reading_mode == READ_READING_CURSOR;
}

// The document cursor's compare type; it keeps its level (0 objects, 1 lines, 2 characters)
// in the focus's label-mode word.
constexpr DWORD DOCUMENT_CURSOR_COMPARE_TYPE = 6;

// The level that the situation's focus reads at. Only a document cursor has one: the word is
// -1 in a physical focus and the label mode in a control reader, and both read at level 0.
int focus_level(const ReaderSituation* situation) {
  Focus* focus = situation != nullptr ? situation->current_info.focus : nullptr;
  if (focus == nullptr || focus->CompareType() != DOCUMENT_CURSOR_COMPARE_TYPE) return 0;
  return static_cast<int>(focus->reserved1);
}

// Clears the spoken-group mark in the subtree.
void clear_group_marks(Area* area) {
  area->flags &= ~AREA_FLAG_GROUP_SPOKEN;
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    clear_group_marks(child);
}

// A member whose first segment in its object labels another area.
bool labels_another_area(Area* member) {
  Area* first = member->first_segment_in_object(1);
  if (first == nullptr) first = member;
  return first->labelled_control != nullptr && first->labelled_control != first;
}

int speak_linked_chain(Area* area, UString* out, int slot, const location* where,
                       const levels* record) {
  Area* linked = label_link_of(area, slot);
  int said = speak_label_chain(linked, out, where, record);
  Area* visited[READING_DEPTH_LIMIT] = {area, linked};
  int count = 2;
  for (Area* next = label_link_of(linked, slot); next != nullptr && is_text_level(next);
       next = label_link_of(next, slot)) {
    // A link back into the chain, or too long a chain, ends the walk.
    for (int i = 0; i < count; ++i)
      if (visited[i] == next) return said;
    if (count == READING_DEPTH_LIMIT) return said;
    visited[count++] = next;
    said |= speak_label_chain(next, out, where, record);
  }
  return said;
}

struct DepthGuard {
  int& counter;
  explicit DepthGuard(int& c) : counter(c) { ++counter; }
  ~DepthGuard() { --counter; }
};

constexpr DWORD WINDOW_LEVEL_BIT = 0x4;

bool same_codes(const MSTRING* a, const MSTRING* b) {
  if (a == nullptr || b == nullptr || a->length != b->length || a->length == 0) return false;
  for (int i = 0; i < a->length; ++i)
    if (a->code_at(i) != b->code_at(i)) return false;
  return true;
}

// The window whose title the area's text would repeat: the nearest window-level area above it.
const Area* window_of(const Area* area) {
  for (const Area* a = area->parent_area(); a != nullptr; a = a->parent_area())
    if (area_data[a->type].level_bits & WINDOW_LEVEL_BIT) return a;
  return nullptr;
}

// The window whose title the announcement under way has said.
const Area* window_title_said = nullptr;

// A text that an application draws as its title band repeats its window's title: once the
// window's announcement said the title, it is no label of its own.
bool repeats_window_title(const Area* text) {
  if (text == nullptr || text->type != TEXT) return false;
  const Area* window = window_of(text);
  return window != nullptr && window == window_title_said && same_codes(text->text, window->text);
}

}  // namespace

Area* label_link_of(const Area* area, int slot) {
  if (area == nullptr) return nullptr;
  return slot != 0 ? area->labels_before : area->labels_after;
}

DWORD label_link_kind(const Area* area, int slot) { return area->label_work[slot != 0 ? 1 : 0]; }

bool holds_its_label_as_text(const Area* control) {
  return area_has_text(control) && label_link_of(control, 1) == control;
}

DWORD style_from_ancestors(const Area* area) {
  for (const Area* a = area->parent_area(); a != nullptr; a = a->parent_area()) {
    switch (a->type) {
      case WORKSPACE: case CONTROL: case ITEM: case CHECKCONTROL: case RADIOCONTROL:
      case GRAPHIC: case TRACKBAR: case ANIMATION: case DRAWING: case PROGRESS: case TEXTLINK:
      case TEXT: case CONTAINER:
        continue;
      case MENU: case MENUBAR: case MENU_EMBEDDED:
        return STYLE_MENU;
      case HYPERTEXT: case PANE: case LINK:
        return STYLE_HYPERTEXT;
      case TABLE: case CELL: case LISTBOX: case TREE: case SPIN:
        return STYLE_CONTROLS;
      case EDIT: case CONSOLE:
        return STYLE_TEXT;
      default:
        return STYLE_LABEL;
    }
  }
  return STYLE_AUTO;
}

int columns_reading_on() {
  if (reader_settings == nullptr) return 0;
  const OutputSettings* output = current_output_settings(reader_settings);
  return output != nullptr && output->columns != 0 ? 1 : 0;
}

namespace {

// The levels a text area is read with: the given record, its style taken from the area's
// ancestors when it names none.
levels text_area_levels(const Area* area, const levels* record) {
  levels copy = record != nullptr ? *record : default_style_levels[STYLE_AUTO];
  if (copy.style == STYLE_AUTO) copy.style = style_from_ancestors(area);
  return copy;
}

}  // namespace

int speak_text_area(Area* area, UString* out, const location* where, const levels* record) {
  levels copy = text_area_levels(area, record);
  if (disjoint(area, where)) return 0;
  return out->add_mstring(area->text, &copy, 0, where, 0);
}

namespace {

// The space between two text segments of a line read at the style's own levels (no level row
// of the caller's) goes into the characters being collected, so that a line read with one
// voice stays one text for the synthesiser, its numbers seen with what follows them; the
// blank reads as a word break, as the separator item does.
bool join_segments_with_space(UString* out, const Area* previous, const Area* segment, const levels* record) {
  if (record != nullptr && record->level_row != 0) return false;
  if (!is_text_level(previous) || !is_text_level(segment) || !area_has_text(previous) || !area_has_text(segment))
    return false;
  if (previous->loc.rectangle.right >= segment->loc.rectangle.left) return false;
  levels copy = text_area_levels(segment, record);
  MCHAR blank = default_mchar;
  blank.code = blank.displayed_code = SEPARATOR_SPACE;
  out->add_mchar(&blank, &copy, 0, 0, segment->text->language);
  return true;
}

}  // namespace

int speak_line_segments(Area* first, UString* out, int order, const location* where,
                        const levels* record) {
  int said = 0;
  Area* previous = nullptr;
  for (Area* segment = first; segment != nullptr;
       previous = segment, segment = segment->next_segment_on_line(order)) {
    if (previous != nullptr) {
      bool continued = segment->loc.rectangle.left - previous->loc.rectangle.right == 1 &&
                       (segment->flags2 & CONTINUATION_MARK) != 0;
      if (continued || !join_segments_with_space(out, previous, segment, record))
        add_segment_separator(out, previous, segment);
    }
    if (is_text_level(segment)) said |= speak_text_area(segment, out, where, record) != 0;
  }
  out->flush();
  return said;
}

int speak_label_chain(Area* first, UString* out, const location* where, const levels* record) {
  if (first == nullptr || label_depth >= READING_DEPTH_LIMIT) return 0;
  DepthGuard guard(label_depth);
  int said = 0;
  bool change_pending = false;
  for (Area* a = first; a != nullptr;) {
    if (is_text_level(a)) {
      if (change_pending) out->flush();
      change_pending = false;
      said |= speak_text_area(a, out, where, record) != 0;
    }
    if (Area* child = a->links[ORDER_COLUMNS].first_child) said |= speak_label_chain(child, out, where, record);
    Area* next = a->next_segment_on_line(ORDER_COLUMNS);
    if (next == nullptr) {
      next = a->next_line_in_object(ORDER_COLUMNS);
      if (next == nullptr && label_depth >= 2) next = a->next_object(ORDER_COLUMNS);
      change_pending = next != nullptr;
    }
    a = next;
  }
  out->flush();
  return said;
}

int speak_area_link(Area* area, ReaderSituation* situation, UString* out, int slot,
                    const location* where, int text_only) {
  const levels* record = in_reading_cursor_mode(situation) ? &navigation_levels : &label_levels;
  Area* linked = label_link_of(area, slot);
  if (area->type == CELL || linked == nullptr) return 0;
  out->flush();
  DWORD kind = label_link_kind(area, slot);
  if (linked == area) {
    if (kind == 1) return speak_area_contents(area, situation, out, 1, where, record, text_only);
    if (text_only != 0 && kind != 2) return 0;
    if (disjoint(area, where)) return 0;
    int said = out->add_mstring(area->text, record, 0, where, 0);
    out->flush();
    return said;
  }
  if (text_only != 0 && kind != 2) return 0;
  if (repeats_window_title(linked)) return 0;
  return speak_linked_chain(area, out, slot, where, record);
}

void note_window_title_said(const Area* window) { window_title_said = window; }

namespace {

// Whether `area` lies inside a button below `window`.
bool inside_button_below(const Area* area, const Area* window) {
  for (const Area* up = area->parent_area(); up != nullptr && up != window; up = up->parent_area())
    if (up->type == BUTTON) return true;
  return false;
}

void say_window_lines(Area* window, UString* out, bool buttons_left_out) {
  for (Area* text = window->find_first_type_in_loc(TEXT, nullptr, ORDER_READING); text != nullptr;
       text = window->find_next_type_in_loc(TEXT, nullptr, ORDER_READING, text)) {
    if (text->first_segment_on_line(ORDER_SEGMENTS) != text || repeats_window_title(text)) continue;
    if (buttons_left_out && inside_button_below(text, window)) continue;
    speak_line_segments(text, out, ORDER_SEGMENTS, nullptr, nullptr);
  }
  out->flush();
}

}  // namespace

void say_window_text(Area* window, UString* out) { say_window_lines(window, out, false); }

void say_dialog_text(Area* window, UString* out) { say_window_lines(window, out, true); }

bool window_title_drawn_in(Area* window, location* where) {
  for (Area* text = window->find_first_type_in_loc(TEXT, where, ORDER_READING); text != nullptr;
       text = window->find_next_type_in_loc(TEXT, where, ORDER_READING, text))
    if (window_of(text) == window && same_codes(text->text, window->text)) return true;
  return false;
}

void say_first_line(Area* area, UString* out) {
  Area* text = area->find_first_type_in_loc(TEXT, nullptr, ORDER_READING);
  if (text == nullptr) return;
  Area* line_start = text->first_segment_on_line(ORDER_SEGMENTS);
  speak_line_segments(line_start != nullptr ? line_start : text, out, ORDER_SEGMENTS, nullptr, nullptr);
}

// The row is the window's texts inside the row's location, in line order: reading the
// window's members there would add the window's own groups and title to the row, or nothing.
bool say_row_drawn_on_window(Area* window, location* row, UString* out) {
  if (window == nullptr || (area_data[window->type].level_bits & WINDOW_LEVEL_BIT) == 0) return false;
  if (row == nullptr || location_empty(row) || loc_compare_loc(&window->loc, row, 0) == 1) return false;
  Area* text = window->find_first_type_in_loc(TEXT, row, ORDER_READING);
  if (text == nullptr) return false;
  Area* line_start = text->first_segment_on_line(ORDER_SEGMENTS);
  speak_line_segments(line_start != nullptr ? line_start : text, out, ORDER_SEGMENTS, row, nullptr);
  return true;
}

int speak_area_contents(Area* area, ReaderSituation* situation, UString* out, int sort_index,
                        const location* where, const levels* record, DWORD flags) {
  if (area == nullptr) return 0;
  if (record == nullptr && in_reading_cursor_mode(situation)) record = &navigation_levels;
  int order = get_sorttype(area, sort_index, columns_reading_on());
  if ((area->flags & AREA_FLAG_SILENT) != 0 || disjoint(area, where)) return 0;
  if (is_text_level(area)) {
    int said = speak_text_area(area, out, where, record);
    out->flush();
    return said;
  }
  if (order < 0 || order > 3) return 0;
  return speak_area_members(area, situation, area->links[order].first_child, nullptr, out, order,
                            sort_index, where, record, flags);
}

const MSTRING* list_row_text(const Area* area) {
  if (area == nullptr || area->type != ITEM || area->parent_area() == nullptr ||
      area->parent_area()->type != LISTBOX)
    return nullptr;
  const MSTRING* text = area->second_text;
  return text != nullptr && text->length > 0 ? text : nullptr;
}

bool members_only_text(Area* area, int sort_index) {
  int order = get_sorttype(area, sort_index, columns_reading_on());
  if (order < 0 || order > 3) return true;
  for (const Area* m = area->links[order].first_child; m != nullptr; m = m->links[order].next)
    if (!is_text_level(m) || m->type == CONTAINER || m->labels_before != nullptr ||
        m->labels_after != nullptr)
      return false;
  return true;
}

int say_list_row(Area* row, UString* out, const levels* record) {
  const MSTRING* text = list_row_text(row);
  if (text == nullptr) return 0;
  // The characters take the attributes of the first one drawn (its voice, its colours).
  Area* drawn = row->find_first_type_in_loc(TEXT, nullptr, ORDER_READING);
  MCHAR model = default_mchar;
  DWORD language = 0;
  if (drawn != nullptr && drawn->text != nullptr && drawn->text->length > 0) {
    model = *drawn->text->Get(0);
    language = drawn->text->language;
  }
  levels copy = text_area_levels(drawn != nullptr ? drawn : row, record);
  int said = 0;
  for (int index = 0; index < text->length; ++index) {
    MCHAR character = model;
    character.code = text->Get(index)->code;
    character.displayed_code = text->Get(index)->displayed_code;
    said |= out->add_mchar(&character, &copy, 0, 0, language);
  }
  out->flush();
  return said;
}

int speak_row_or_contents(Area* area, ReaderSituation* situation, UString* out, int sort_index,
                          const location* where, const levels* record) {
  if (list_row_text(area) == nullptr)
    return speak_area_contents(area, situation, out, sort_index, where, record, 0);
  // Whether the row says anything there is what is drawn of it decides.
  UString drawn;
  drawn.dry_run = members_only_text(area, sort_index);
  if (speak_area_contents(area, situation, &drawn, sort_index, where, record, 0) == 0) return 0;
  return say_list_row(area, out, record);
}

namespace {

struct MemberWalk {
  Area* parent;
  ReaderSituation* situation;
  Area* group_limit;
  UString* out;
  int order;
  int sort_index;
  const location* where;
  const levels* record;
  DWORD flag;
};

int link_then_group_end(const MemberWalk& w, Area* area, int slot) {
  int said = speak_area_link(area, w.situation, w.out, slot, w.where, 0);
  if (said != 0) {
    w.out->add_item(SEPARATOR_GROUP_END, 1);
    w.out->flush();
  }
  return said;
}

// A vertical group that begins at the member: 1 when the member was handled (spoken or
// skipped), 0 when the walk goes on with it.
int handle_vertical_group(const MemberWalk& w, Area* member, int* said) {
  if (member->parent_area() == w.group_limit) return 0;
  Area* group = member;
  if (new_vgroup_container(&group, w.group_limit) == 0) return w.group_limit != nullptr ? 1 : 0;
  if (group == nullptr || (group->flags & AREA_FLAG_GROUP_SPOKEN) != 0) return 1;
  group->flags |= AREA_FLAG_GROUP_SPOKEN;
  *said |= link_then_group_end(w, group, 1);
  // The group's own members, with the group as their limit.
  *said |= speak_area_members(group, w.situation, group->links[w.order].first_child, group,
                              w.out, w.order, w.sort_index, w.where, w.record, w.flag);
  *said |= speak_area_link(group, w.situation, w.out, 0, w.where, 0);
  return 1;
}

int speak_member_body(const MemberWalk& w, Area* member, Area** previous_text) {
  if (!is_text_level(member)) {
    w.out->flush();
    return speak_object_area(member, w.situation, w.out, w.order, w.sort_index, w.where, w.record);
  }
  Area* previous = *previous_text;
  if (previous != nullptr) {
    if (previous->next_segment_on_line(w.order) == member)
      add_segment_separator(w.out, previous, member);
    else
      w.out->add_item(SEPARATOR_LINE_BREAK, 1);
  }
  *previous_text = member;
  if (w.order == ORDER_COLUMNS) return speak_line_segments(member, w.out, w.order, w.where, w.record);
  return speak_text_area(member, w.out, w.where, w.record) != 0;
}

}  // namespace

int speak_area_members(Area* parent, ReaderSituation* situation, Area* first, Area* group_limit,
                       UString* out, int order, int sort_index, const location* where,
                       const levels* record, DWORD flag) {
  if (member_depth >= READING_DEPTH_LIMIT) return 0;
  if (member_depth == 0 && parent != nullptr) clear_group_marks(parent);
  DepthGuard guard(member_depth);
  int level = focus_level(situation);
  if (first == nullptr || parent == nullptr) {
    out->flush();
    return 0;
  }
  MemberWalk w = {parent, situation, group_limit, out, order, sort_index, where, record, flag};
  int said = 0;
  Area* previous_text = nullptr;
  for (Area* m = first; m != nullptr; m = m->links[order].next) {
    if (level == 0 && handle_vertical_group(w, m, &said) != 0) continue;
    if (level == 0 || flag != 0) {
      if (labels_another_area(m)) continue;
      said |= link_then_group_end(w, m, 1);
    }
    if (flag == 0) said |= speak_member_body(w, m, &previous_text) != 0;
    if (level > 0 && flag == 0) continue;
    if (speak_area_link(m, situation, out, 0, where, 0) != 0) out->flush();
  }
  out->flush();
  return said;
}

int speak_object_area(Area* area, ReaderSituation* situation, UString* out, int order,
                      int sort_index, const location* where, const levels* record) {
  (void)order;
  if (disjoint(area, where) || (area->flags & AREA_FLAG_SILENT) != 0) return 0;
  DWORD before = out->block_count;
  bool plain_type = area->type == IGNORE || area->type == TABSHEET || area->type == DIALOG ||
                    area->type == TEXT || area->type == CONTAINER;
  bool selection_off = situation != nullptr && situation->current_info.selection_state == 0;
  if (!plain_type && !selection_off) speak_area_by_verbosity(situation, out, area, 0, ANY_POSITION);
  int level = focus_level(situation);
  bool labelled_by_contents =
      (label_link_of(area, 1) == area && label_link_kind(area, 1) == 1) ||
      (label_link_of(area, 1) == nullptr && label_link_of(area, 0) == area &&
       label_link_kind(area, 0) == 1);
  int said = 0;
  if (level == 1 || level == 2 || (level == 0 && !labelled_by_contents))
    said = speak_area_contents(area, situation, out, sort_index, where, record, 0);
  out->flush();
  if (out->block_count != before) {
    out->add_item(SEPARATOR_GROUP_END, 1);
    out->flush();
    said = 1;
  }
  return said;
}
