// Choosing and following the reading cursor by a follow code: following the physical focus,
// cycling through the situation's cursors and the applications' cursors, the control-first,
// pointer and caret modes, and choosing the cursor again for the focus.
#include <windows.h>

#include "applications.h"
#include "area.h"
#include "area_types.h"
#include "control_reader.h"
#include "edit_reader.h"
#include "focus.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "link_orders.h"
#include "navigation.h"
#include "navigation_internal.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "settings_schema.h"
#include "text_runs.h"

int cursor_rechoice_active = 0;

namespace {

constexpr DWORD CURSOR_STATE_CHOSEN = 0x1;  // the cursor's state bit 0
constexpr DWORD CURSOR_STATE_BIT_2 = 0x4;
constexpr DWORD CURSOR_CARET_MARK = 0x40;  // cleared on every cursor when caret-following ends
constexpr DWORD VF_FLAG_KEEP_APART = 0x8;

DWORD choice_bits(const ReaderSituation* rs) { return rs->mode_flags & MODE_CHOICE_BITS; }
void set_choice(ReaderSituation* rs, DWORD bits) {
  rs->mode_flags = (rs->mode_flags & ~MODE_CHOICE_BITS) | bits;
}

VirtualFocus* cursor_of(List3* element) {
  return element == nullptr ? nullptr : static_cast<Focus*>(element)->get_virtualfocus();
}

// The next (or previous) cursor after the current one, wrapping, that passes the test.
template <class Test>
VirtualFocus* cycle_cursor(ReaderSituation* rs, bool backwards, Test test) {
  List3* head = backwards ? rs->reading_cursors.last : rs->reading_cursors.first;
  List3* from = rs->current_cursor;
  auto step = [&](List3* e) { return backwards ? e->prev : e->next; };
  List3* e = from != nullptr ? step(from) : head;
  for (int lap = 0; lap < 2; ++lap) {
    for (; e != nullptr; e = step(e)) {
      if (lap == 1 && e == from) return nullptr;
      VirtualFocus* c = cursor_of(e);
      if (c != nullptr && c != rs->current_cursor && test(c)) return c;
    }
    e = head;
  }
  return nullptr;
}

// Codes 3, 4 and 7 to 10: the next or previous cursor of the application not chosen before.
VirtualFocus* cycle_unchosen(ReaderSituation* rs, DWORD code) {
  Applic* application = application_of(rs);
  bool backwards = code == 4 || code == 8 || code == 10;
  AREA_TYPE only = INVALID;
  if (code == 7 || code == 8) only = APPLICATION;
  if (code == 9 || code == 10) only = POPUP_DIALOG;
  return cycle_cursor(rs, backwards, [&](VirtualFocus* c) {
    if ((c->state & CURSOR_STATE_CHOSEN) != 0 || c->area == nullptr) return false;
    if (c->area->application != application) return false;
    return only == INVALID || c->area->type == only;
  });
}

// Code 2: the next chosen cursor of the application inside the top area.
void cycle_chosen(ReaderSituation* rs) {
  VirtualFocus* current = rs->current_cursor;
  bool may_cycle = current == nullptr || (current->state & CURSOR_STATE_CHOSEN) == 0 ||
                   choice_bits(rs) == 2;
  if (!may_cycle) return;
  Applic* application = application_of(rs);
  Area* top = rs->current_info.top_window_area;
  VirtualFocus* next = cycle_cursor(rs, false, [&](VirtualFocus* c) {
    return (c->state & CURSOR_STATE_CHOSEN) != 0 && c->area != nullptr &&
           c->area->application == application && (top == nullptr || c->area->lies_within(top));
  });
  if (next != nullptr) rs->current_cursor = next;
  set_choice(rs, 2);
}

// Codes 5 and 6: a cursor of the next or previous application of the list.
void cycle_application(ReaderSituation* rs, bool backwards) {
  Applic* own = application_of(rs);
  Applic* chosen = nullptr;
  process_lock();
  Applic* first = first_application();
  Applic* previous = nullptr;
  Applic* last = nullptr;
  for (Applic* a = first; a != nullptr; a = a->next_applic()) {
    if (a == own) previous = last;
    last = a;
  }
  if (own != nullptr) {
    if (backwards)
      chosen = previous != nullptr ? previous : last;
    else
      chosen = own->next_applic() != nullptr ? own->next_applic() : first;
  }
  process_unlock();
  if (chosen == nullptr || chosen == own) return;
  for (List3* e = rs->reading_cursors.first; e != nullptr; e = e->next) {
    VirtualFocus* c = cursor_of(e);
    if (c != nullptr && c->area != nullptr && c->area->application == chosen) {
      rs->current_cursor = c;
      set_choice(rs, 1);
      return;
    }
  }
}

int match_focus_setting() {
  const OutputSettings* output =
      reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  return output == nullptr || (output->vf_flags & VF_FLAG_KEEP_APART) == 0 ? 1 : 0;
}

POINT pointer_position() {
  POINT point = {0, 0};
  if (!GetCursorPos(&point)) point = last_pointer_position();
  return point;
}

void leave_pointer_or_caret(ReaderSituation* rs) {
  rs->mode_flags &= ~(MODE_CONTROL_FIRST | MODE_CARET_FOLLOWING);
}

// Code 16: out of the pointer or caret mode, else back to following the focus.
void leave_mode(ReaderSituation* rs) {
  if ((rs->mode_flags & (MODE_CONTROL_FIRST | MODE_CARET_FOLLOWING)) != 0) {
    leave_pointer_or_caret(rs);
    return;
  }
  if (rs->reading_mode != READ_READING_CURSOR) return;
  release_pointer_button();
  if (choice_bits(rs) == 1 || choice_bits(rs) == 2) set_choice(rs, 0);
}

// Code 17: a control reader's focus gets the cursor at its first highlight's origin.
void cursor_to_control_highlight(ReaderSituation* rs) {
  Focus* focus = rs->current_info.focus;
  if (focus == nullptr || focus->CompareType() < 100) return;
  set_choice(rs, 1);
  choose_cursor(rs, 1);
  if (rs->current_cursor == nullptr) return;
  const RECT& first = rs->current_info.character_rect;
  rs->current_cursor->move_to_point(rs, POINT{first.left, first.top});
}

void clear_caret_marks(ReaderSituation* rs) {
  for (List3* e = rs->reading_cursors.first; e != nullptr; e = e->next)
    if (VirtualFocus* c = cursor_of(e)) c->mode &= ~CURSOR_CARET_MARK;
}

bool has_surface(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

bool meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first TEXT segment with text among the area's members in reading order that meets the
// place, looking into members of members; null for none.
Area* first_text_meeting(Area* area, const RECT& place) {
  for (Area* member = area->links[ORDER_READING].first_child; member != nullptr;
       member = member->links[ORDER_READING].next) {
    if (member->type == TEXT) {
      if (area_has_text(member) && meets(member->loc.rectangle, place)) return member;
      continue;
    }
    if (Area* found = first_text_meeting(member, place)) return found;
  }
  return nullptr;
}

// A control that draws no text of its own (a check box) is labelled by a text beside it on its
// line; null for none.
Area* label_text_beside(Area* control, const RECT& place) {
  for (Area* label : {control->labels_before, control->labels_after}) {
    if (label == nullptr || label == control || label->type != TEXT || !area_has_text(label)) continue;
    const RECT& r = label->loc.rectangle;
    if (r.top < place.bottom && place.top < r.bottom) return label;
  }
  return nullptr;
}

// A window's own cursor (not a web page's, not a control's reader) over a window that shows no
// focus.
bool window_cursor_without_focus(const ReaderSituation* rs) {
  VirtualFocus* cursor = rs->current_cursor;
  const Focus* focus = rs->chosen_focus;
  return cursor != nullptr && (cursor->mode & VF_CLAIMS_FOCUS) == 0 && !cursor->is_control_reader() &&
         (focus == nullptr || (focus->state & FOCUS_STATUS_NO_FOCUS) != 0);
}

// The cursor the user takes goes to the focus: to the first text of the focus area that lies
// on the focus (a list's highlighted row: its name), else to the label beside a control that
// draws no text (a check box's, so that the label is said with the box's state), else to the
// focus's own place, and says that line; Down then reads on from the line below. Without a
// focus it stays where it was made, at the window's top, and reads the window from there.
void put_cursor_on_focus(ReaderSituation* rs) {
  Focus* focus = rs->chosen_focus;
  Area* focus_area = rs->current_info.focus_area;
  if (rs->current_cursor == nullptr || focus == nullptr || (focus->state & FOCUS_STATUS_NO_FOCUS) != 0 ||
      focus_area == nullptr)
    return;
  const RECT& focus_place = rs->current_info.loc.rectangle;
  Area* text = has_surface(focus_place) ? first_text_meeting(focus_area, focus_place)
                                        : find_first_text_segment(focus_area);
  if (text == nullptr) text = label_text_beside(focus_area, focus_place);
  RECT place = text != nullptr ? text->loc.rectangle : focus_place;
  if (!has_surface(place)) place = focus_area->loc.rectangle;
  if (!has_surface(place)) return;
  rs->current_cursor->move_to_point(rs, POINT{place.left, (place.top + place.bottom) / 2});
  rs->movement_unit = UNIT_LINE;  // the line, even when the cursor was on it already
}

// The cursor the user takes in a text field is the field's own reader: it starts at the caret,
// on the caret's line, and says that line.
void start_field_reader_at_caret(ReaderSituation* rs) {
  ControlReader* reader = control_reader_of(rs->current_cursor);
  if (reader == nullptr || reader->CompareType() != EDIT_READER_COMPARE_TYPE) return;
  if (!reader->read_caret(&rs->current_info)) return;
  rs->movement_unit = UNIT_LINE;
}

// The follow codes that set the cursor; 1 when the result is 6 whatever changed.
bool apply_follow_code(ReaderSituation* rs, DWORD code) {
  switch (code) {
    case 0:
      set_choice(rs, 0);
      if (rs->reading_mode == READ_READING_CURSOR && rs->current_cursor != nullptr)
        rs->current_cursor->state &= ~CURSOR_STATE_BIT_2;
      return true;
    case 18:
      // Taken where none is taken yet: a cursor already taken stays the one taken, where it is,
      // so that the keys that take the cursor on their way (the moves, the page keys' Enter) go
      // on from it, not from the focus (nor from a field's reader when a page's field has it).
      if (choice_bits(rs) == 1 && rs->current_cursor != nullptr) return false;
      [[fallthrough]];
    case 1: {
      bool taken_before = choice_bits(rs) == 1 && rs->reading_mode == READ_READING_CURSOR;
      set_choice(rs, 1);
      // A window's cursor starts on the focus, a field's reader at the caret; a cursor that
      // claims the focus otherwise (a web page's) keeps its own place.
      int chosen = choose_cursor(rs, 1);
      if (chosen == 1) {
        put_cursor_on_focus(rs);
        // Taken again over a window that shows no focus (the home screen, a document view): its
        // line is said again alone, not the window read anew from its top.
        if (taken_before && window_cursor_without_focus(rs)) rs->movement_unit = UNIT_ELEMENT_AGAIN;
      }
      else if (chosen == 2)
        start_field_reader_at_caret(rs);
      return false;
    }
    case 2: cycle_chosen(rs); return false;
    case 3: case 4: case 7: case 8: case 9: case 10:
      if (VirtualFocus* next = cycle_unchosen(rs, code)) rs->current_cursor = next;
      set_choice(rs, 1);
      return false;
    case 5: case 6: cycle_application(rs, code == 6); return false;
    case 11:
      refind_reading_cursor(rs, match_focus_setting());
      rs->edit_movement = 1;
      return true;
    case 12:
      if ((rs->mode_flags & MODE_CARET_FOLLOWING) == 0) rs->mode_flags |= MODE_CONTROL_FIRST;
      return true;
    case 13:
      leave_pointer_or_caret(rs);
      if (rs->current_cursor != nullptr) rs->current_cursor->move_to_point(rs, pointer_position());
      return false;
    case 14:
      if (rs->reading_mode != READ_READING_CURSOR || rs->current_cursor == nullptr) return false;
      rs->current_cursor->sync_with_caret();
      rs->mode_flags |= MODE_CARET_FOLLOWING;
      return false;
    case 15: refind_reading_cursor(rs, match_focus_setting()); return false;
    case 16: leave_mode(rs); return false;
    case 17: cursor_to_control_highlight(rs); return false;
    default: return false;
  }
}

}  // namespace

int set_reading_cursor(ReaderSituation* rs, DWORD code) {
  if (rs == nullptr) return 0;
  rs->advance_focus_stages(3);
  VirtualFocus* cursor_before = rs->current_cursor;
  DWORD flags_before = rs->mode_flags;
  bool forced = apply_follow_code(rs, code);
  bool caret_ended = (flags_before & MODE_CARET_FOLLOWING) != 0 &&
                     (rs->mode_flags & MODE_CARET_FOLLOWING) == 0;
  if (caret_ended) clear_caret_marks(rs);
  bool changed = rs->current_cursor != cursor_before || rs->mode_flags != flags_before;
  return forced || changed ? 6 : 0;
}

void follow_focus_after_passed_key(ReaderSituation* rs) {
  if (rs == nullptr || rs->reading_mode != READ_READING_CURSOR) return;
  // The cursor's own focus information stands for the focus while it is taken: it is let go
  // for the application's focus to be found, then taken again there.
  set_reading_cursor(rs, 16);
  rs->update_focus();
  set_reading_cursor(rs, 1);
  rs->update_focus();
}

int follow_physical_focus(DWORD code, int force) {
  if (current_situation == nullptr) return 0;
  if (force) current_situation->stale = 1;
  refresh_current_situation();
  int result = set_reading_cursor(current_situation, code);
  update_focus_after_move(result);
  return result;
}

void refind_reading_cursor(ReaderSituation* rs, int flag) {
  if (rs == nullptr) return;
  DWORD old_flags = rs->mode_flags;
  VirtualFocus* old_cursor = rs->current_cursor;
  set_choice(rs, 0);
  cursor_rechoice_active = 1;
  rs->update_focus();
  rs->current_cursor = nullptr;
  int choice = choose_cursor(rs, flag);
  cursor_rechoice_active = 0;
  if (choice == 1) {
    set_choice(rs, 1);
  } else if (choice == 2) {
    bool keep = rs->current_cursor != old_cursor || (old_flags & MODE_CHOICE_BITS) != 0 ||
                rs->reading_mode != READ_READING_CURSOR;
    set_choice(rs, keep ? 2 : 0);
  }
  if (rs->current_cursor != nullptr) rs->current_cursor->follow_focus(&rs->current_info, 0);
}
