// Continuous reading in a document view: the document cursor reads object after object of
// its scope and scrolls the application's view itself (its page operations or the arrow of
// the view's scroll bar) when the visible objects are used up, measuring one scroll step and
// waiting for each scrolled page before it reads on.
#include <cstring>

#include "area.h"
#include "area_extra.h"
#include "continuous_reading.h"
#include "document_focus.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "operations_engine.h"
#include "reader_levels.h"
#include "reader_situation.h"
#include "speech_server_link.h"
#include "text_runs.h"
#include "utterance.h"

namespace {

CONTINUOUS_READING& reading() { return continuous_reading; }

long top_of(const RECT& r) { return r.top; }
long height_of(const RECT& r) { return r.bottom - r.top; }

long vertical_scroll(Area* scope) {
  return scope != nullptr && scope->extra != nullptr ? scope->extra->vertical_scroll() : 0;
}


void stop_scrolling(ReaderSituation* rs) {
  reading().page_scroll_direction = 0;
  rs->carried_word = 0;
  reading().awaited_scrolls = 0;
  reading().no_more_scrolling = 1;
}

// A step of the view made: one more awaited scroll in the direction.
void note_scroll_step(ReaderSituation* rs, long direction) {
  reading().awaited_scrolls += 1;
  rs->carried_word = 1;
  reading().page_scroll_direction = direction;
  reading().last_scroll_tick = GetTickCount();
  reading().scroll_count += 1;
}

// One page of the view down or up: the page operation, else (method 1) the scroll bar's arrow.
// 1 when a step was made; a failed click, like methods 2 and 3, ends the scrolling.
int scroll_view(ReaderSituation* rs, Area* scope, bool down) {
  if (run_operation_quietly(down ? OPERATION_PAGE_DOWN : OPERATION_PAGE_UP, scope) != 0) {
    reading().scrolled_by_operation = 1;
    return 1;
  }
  reading().scrolled_by_operation = 0;
  const auto& links = continuous_reading_links();
  if (reading().scroll_method == 1 && links.click_scroll_arrow != nullptr &&
      links.click_scroll_arrow(find_scroll_bar(scope, 2), down ? 1 : 0) != 0)
    return 1;
  reading().no_more_scrolling = 1;
  (void)rs;
  return 0;
}

// The same focus in both situations: the same method kind and the same location.
bool same_chosen_focus(ReaderSituation* rs) {
  Focus* before = rs->previous != nullptr ? rs->previous->chosen_focus : nullptr;
  Focus* now = rs->chosen_focus;
  if (before == nullptr || now == nullptr) return before == now;
  return focus_method_type(before->method) == focus_method_type(now->method) &&
         loc_equal_loc(&before->loc, &now->loc) != FALSE;
}

// The page moved by d: the first two steps measure the step, later moves are counted off.
void count_page_move(long d) {
  CONTINUOUS_READING& s = reading();
  if (s.scroll_count >= 3) {
    while (s.awaited_scrolls > 0 && d > s.measured_step / 8) {
      s.awaited_scrolls -= 1;
      d -= s.measured_step;
    }
    if (s.awaited_scrolls > 0)
      s.last_scroll_tick = GetTickCount();
    else
      s.page_scroll_direction = 0;
    return;
  }
  s.awaited_scrolls = 0;
  s.measured_step = s.scroll_count <= 1 ? d : (s.measured_step + d) / 2;
  s.page_scroll_direction = 0;
}

// A list that shows its last row has nothing below it: no vertical scroll bar, or room for
// another row under the last one. Its page key would only move the list's selection to the
// last row, away from where the user left it.
bool list_shows_its_end(Area* scope, Area* last) {
  if (scope == nullptr || last == nullptr) return false;
  if (scope->type != LISTBOX && scope->type != LISTVIEW && scope->type != TREE) return false;
  if (find_scroll_bar(scope, 2) == nullptr) return true;
  const RECT& row = last->loc.rectangle;
  return scope->loc.rectangle.bottom - row.bottom >= height_of(row);
}

// The next readable object after the row the area stands on: a row is read once, whole.
Area* next_readable_row(Area* area, Area* scope) {
  Area* next = next_readable_object(area, scope);
  while (next != nullptr && on_one_row(next, area)) next = next_readable_object(next, scope);
  return next;
}

}  // namespace

Area* next_readable_object(Area* area, Area* scope) {
  if (area == nullptr) return nullptr;
  Area* a = area->next_vf_object(scope);
  while (a != nullptr && (a->flags & AREA_FLAG_NOT_READABLE) != 0) a = a->next_vf_object(scope);
  return a;
}

Area* prev_readable_object(Area* area, Area* scope) {
  if (area == nullptr) return nullptr;
  Area* a = area->prev_vf_object(scope);
  while (a != nullptr && (a->flags & AREA_FLAG_NOT_READABLE) != 0) a = a->prev_vf_object(scope);
  return a;
}

// ---- Beginning ----

void DocumentFocus::begin() {
  CONTINUOUS_READING& s = reading();
  s.window_changed = 0;
  creation |= VC_READING;
  ReaderSituation* rs = current_situation;
  if (rs != nullptr) {
    if (scope() != nullptr) rs->rectangle = scope()->loc.rectangle;
    rs->attribute_word = 0;
    TextRuns* runs = rs->current_info.text_runs;
    s.start_index = current != nullptr && runs != nullptr ? runs->set_cursor_in_area(current, offset) : 0;
  }
  s.no_more_scrolling = s.scroll_method == 0 ? 1 : 0;
  s.page_scroll_direction = 0;
  s.scrolled_by_operation = 0;
  s.awaited_scrolls = 0;
  s.end_prompt = 0;
  s.measured_step = 0;
  s.leave_code = 0;
  s.deferred_leave_code = 0;
  s.scroll_count = 0;
  s.object_pending = 1;
}

// ---- Following the speech ----

// Step 2: a new situation while scrolls are awaited: did the page move?
void DocumentFocus::check_page_arrived(ReaderSituation* rs) {
  CONTINUOUS_READING& s = reading();
  ReaderSituation* before = rs->previous;
  VirtualFocus* old_cursor = before != nullptr ? before->continuous_cursor : nullptr;
  if (s.awaited_scrolls == 0 || old_cursor == nullptr || old_cursor->area == nullptr) return;
  long d = vertical_scroll(scope()) - vertical_scroll(old_cursor->area);
  if (d != 0) {
    rs->carried_word = 0;
    s.scrolled_by_operation = 0;
    count_page_move(s.leave_code != 0 ? -d : d);
    return;
  }
  if (s.scrolled_by_operation == 0 || same_chosen_focus(rs)) return;
  // The application moved its focus instead of scrolling: the operation once more. The wait
  // still counts from the step's first try.
  DWORD operation = s.leave_code != 0 ? OPERATION_PAGE_UP : OPERATION_PAGE_DOWN;
  if (run_operation_quietly(operation, scope()) != 0) {
    rs->carried_word = 1;
    s.awaited_scrolls = 1;
  } else {
    s.no_more_scrolling = 1;
  }
}

// Step 3: a page that does not arrive ends the scrolling.
void DocumentFocus::check_page_wait(ReaderSituation* rs) {
  CONTINUOUS_READING& s = reading();
  if (s.awaited_scrolls == 0) return;
  DWORD waited = GetTickCount() - s.last_scroll_tick;
  if (waited > PAGE_WAIT_MS)
    stop_scrolling(rs);
  else if (waited > PAGE_WORD_CLEAR_MS)
    rs->carried_word = 0;
}

// Step 7: reads the pending object, moves on, and scrolls when the visible objects are used.
void DocumentFocus::read_objects(ReaderSituation* rs, UString* u) {
  CONTINUOUS_READING& s = reading();
  while (s.awaited_scrolls == 0) {
    if (s.no_more_scrolling == 0 && queue_is_full(rs, 0)) return;
    Area* next = current != nullptr ? next_readable_row(current, scope()) : nullptr;
    if (s.object_pending != 0 && next == nullptr && current != nullptr) {
      // The last object near the top: the view cannot scroll on. A step larger than the
      // object (a page) would put every last object "near" the top, so the smaller counts.
      long h = height_of(current->loc.rectangle);
      if (s.measured_step != 0 && s.measured_step < h) h = s.measured_step;
      if (top_of(current->loc.rectangle) - top_of(scope()->loc.rectangle) < 2 * h ||
          list_shows_its_end(scope(), current))
        s.no_more_scrolling = 1;
    }
    if (s.object_pending != 0 && (next != nullptr || s.no_more_scrolling != 0)) read_pending(rs, u);
    if (next != nullptr) {
      move_reading_to(rs, next);
      continue;
    }
    if (s.end_prompt == 0 && s.object_pending == 0) {
      s.end_prompt = reading_end_prompt();
      u->flush();
      u->add_prompt(s.end_prompt, 0);
      u->set_block_flag(1);
    }
    if (reading_ended(rs)) {
      if (s.finished == 0) {
        stop_scrolling(rs);
        release_queue_at_end(rs, u);
      }
      return;
    }
    scroll_down(rs);
    if (s.awaited_scrolls != 0 || s.finished != 0 || s.object_pending == 0) return;
  }
}

void DocumentFocus::read_pending(ReaderSituation* rs, UString* u) {
  CONTINUOUS_READING& s = reading();
  rs->edit_movement = 1;
  if (rs->current_info.text_runs != nullptr)
    say_text_runs(rs->current_info.text_runs, u, &docread_levels, s.start_index, -1,
                  s.text_mode, rs, s.check_ends);
  s.start_index = 0;
  s.text_mode = 3;
  s.object_pending = 0;
}

void DocumentFocus::move_reading_to(ReaderSituation* rs, Area* next) {
  set_level(LEVEL_LINES);
  current = next;
  reset_position();
  at_character = 1;
  rebuild_path();
  current = nullptr;  // found again from the path by the next revalidation
  rs->update_focus();
  if (current == nullptr) revalidate();  // the stages did not read this cursor
  reading().object_pending = 1;
}

// Step 7g: the end of the text, or the last visible objects reached.
bool DocumentFocus::reading_ended(ReaderSituation* rs) {
  if (reading().no_more_scrolling != 0 || current == nullptr) return true;
  SpokenWordRegion* newest = newest_word_region(rs);
  if (newest == nullptr) return false;
  const RECT& r = newest->loc.rectangle;
  bool near_top = top_of(r) - top_of(scope()->loc.rectangle) < 3 * height_of(r);
  Area* before = prev_readable_object(current, scope());
  bool at_most_one_before = before == nullptr || prev_readable_object(before, scope()) == nullptr;
  return near_top && at_most_one_before;
}

// Step 7h: steps down while fewer than 5 are awaited; one at a time until the step is
// measured, then until the oldest queued text comes within four steps of the top.
void DocumentFocus::scroll_down(ReaderSituation* rs) {
  CONTINUOUS_READING& s = reading();
  SpokenWordRegion* oldest = oldest_word_region(rs);
  long d0 = oldest != nullptr ? top_of(oldest->loc.rectangle) - top_of(scope()->loc.rectangle) : 0;
  while (s.awaited_scrolls < MAX_AWAITED_SCROLLS && s.no_more_scrolling == 0) {
    if (scroll_view(rs, scope(), true) == 0) return;
    note_scroll_step(rs, 1);
    if (s.scroll_count < 3) return;
    d0 -= s.measured_step;
    if (d0 <= 4 * s.measured_step) return;
  }
}

// Step 8: a leave waits for the text being spoken to come back into view.
int DocumentFocus::complete_leave(ReaderSituation* rs, UString* u) {
  CONTINUOUS_READING& s = reading();
  if (leave_continuous_reading(s.leave_code) != 0) {
    // The leave installs the situation again: the focus is spoken from the one now current.
    ReaderSituation* now = current_situation;
    return now != nullptr ? speak_focus_change(now, u, 0) : 1;
  }
  if (scroll_view(rs, scope(), false) != 0) {
    rs->carried_word = 1;
    s.page_scroll_direction = -1;
    s.awaited_scrolls = 1;
    s.last_scroll_tick = GetTickCount();
    s.scroll_count += 1;
    return 1;
  }
  s.page_scroll_direction = 0;
  rs->carried_word = 0;
  s.awaited_scrolls = 0;
  delete_word_regions(rs);
  return 1;
}

int DocumentFocus::reposition(UString* u) {
  CONTINUOUS_READING& s = reading();
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || u == nullptr) return 1;
  int done = 0;
  DWORD reached = 0;
  if (s.deferred_leave_code == 0) drop_reached_marks(rs, &done, &reached, 0);
  if (s.timer_flag == 0) {
    check_page_arrived(rs);
  }
  check_page_wait(rs);
  if (s.timer_flag == 0 && next_readable_object(scope(), scope()) == nullptr) stop_scrolling(rs);
  take_situation_attributes(rs, u);
  DWORD level_before = u->speech_level;
  if (s.deferred_leave_code != 0) {
    if (s.awaited_scrolls != 0) return 1;
    s.leave_code = s.deferred_leave_code;
    s.deferred_leave_code = 0;
    drop_reached_marks(rs, &done, &reached, 0);
  }
  if (s.leave_code == 0) {
    read_objects(rs, u);
  } else if (s.awaited_scrolls == 0) {
    return complete_leave(rs, u);
  }
  close_reading_step(rs, u, level_before);
  return 1;
}

// ---- Leaving ----

int DocumentFocus::leave(int, int, DWORD code) {
  CONTINUOUS_READING& s = reading();
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return 1;
  if (s.leave_code == 0) {
    stop_speech();
    if (s.awaited_scrolls != 0) {
      s.deferred_leave_code = code;
      return 0;
    }
    s.no_more_scrolling = 0;
    s.deferred_leave_code = 0;
    int done = 0;
    DWORD reached = 0;
    drop_reached_marks(rs, &done, &reached, 0);
  }
  if (SpokenWordRegion* oldest = oldest_word_region(rs)) {
    if (s.no_more_scrolling == 0) {
      oldest->flags |= WORD_REGION_SET;
      if (scope() != nullptr && top_of(oldest->loc.rectangle) < top_of(scope()->loc.rectangle)) {
        s.leave_code = code;
        return 0;
      }
    }
    const RECT& r = oldest->loc.rectangle;
    if (r.top >= rs->rectangle.top && r.bottom <= rs->rectangle.bottom) {
      copy_loc(&loc, &oldest->loc);
      offset = oldest->stretch_start - oldest->first_index;
      if (scope() != nullptr) current = scope()->locate_smallest_object(&oldest->loc);
    }
  }
  rebuild_path();
  position_valid = 1;
  return 1;
}
