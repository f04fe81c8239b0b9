// Text runs: building the runs of one line from its segments, for the focus line and for a
// control reader's line.
#include <stdlib.h>

#include "area.h"
#include "focus.h"
#include "focus_info.h"
#include "mstring.h"
#include "text_runs.h"
#include "verbosity.h"

namespace {

const RECT& box(const Area* area) { return area->loc.rectangle; }

long last_index(const Area* area) {
  return area_has_text(area) ? area->text->length - 1 : 0;
}

// Either label link names another area, or the area itself with kind 1.
bool labelled_by_other(const Area* area) {
  const Area* links[2] = {area->labels_after, area->labels_before};
  for (int i = 0; i < 2; ++i)
    if (links[i] != nullptr && (links[i] != area || area->label_work[i] == 1)) return true;
  return false;
}

// The area's own label link names itself with a kind other than 1.
bool labels_itself(const Area* area) {
  return area->labels_before == area && area->label_work[1] != 1;
}

// The ancestors of `segment` below `scope` that do not hold `other`, innermost first.
int enclosing(Area* segment, Area* other, Area* scope, Area** out, int room) {
  int count = 0;
  for (Area* a = segment->parent_area(); a != nullptr && a != scope && count < room;
       a = a->parent_area()) {
    if (other != nullptr && other->lies_within(a)) break;
    out[count++] = a;
  }
  return count;
}

constexpr int DEPTH = 32;

}  // namespace

bool is_group_area(const Area* area) {
  if (area == nullptr) return false;
  if ((area->flags & 0x1000) && (area->flags & 0x10)) return false;
  if ((area->type_info->reader_flags & 2) == 0) return false;
  const AreaVerbosity* entry = verbosity_entry_of_area(area);
  return entry != nullptr && entry->control != 0;
}

void TextRuns::enter_groups(Area* segment, Area* previous, Area* scope, long* x) {
  Area* chain[DEPTH];
  int count = enclosing(segment, previous, scope, chain, DEPTH);
  for (int i = count - 1; i >= 0; --i) {
    if (box(chain[i]).left > *x && run_count > 0) {
      add_special_run(RUN_GAP, chain[i], 0, *x, box(chain[i]).left);
      *x = box(chain[i]).left;
    }
    if (is_group_area(chain[i])) add_special_run(RUN_GROUP_START, chain[i], 0, *x, *x);
  }
}

void TextRuns::leave_groups(Area* segment, Area* next, Area* scope, long* x) {
  Area* chain[DEPTH];
  int count = enclosing(segment, next, scope, chain, DEPTH);
  bool separated = false;
  for (int i = 0; i < count; ++i) {
    if (!separated && next != nullptr) {
      long until = box(next).left < box(chain[i]).right ? box(next).left : box(chain[i]).right;
      *x = add_separator(segment, *x, until, next);
      separated = true;
    }
    if (box(chain[i]).right > *x) {
      add_special_run(RUN_GAP, chain[i], last_index(chain[i]), *x, box(chain[i]).right);
      *x = box(chain[i]).right;
    }
    if (is_group_area(chain[i])) add_special_run(RUN_GROUP_END, chain[i], 0, *x, *x);
  }
}

void TextRuns::mark_gaps(const location* mark) {
  const RECT& m = mark->rectangle;
  for (long i = 0; i < run_count; ++i) {
    MCHAR* own = runs[i].own;
    if (!(runs[i].flags & RUN_SPECIAL) || own == nullptr || own->code != RUN_GAP) continue;
    if (own->rect.right <= m.left || own->rect.left >= m.right) continue;
    runs[i].flags |= RUN_MARKED;
    own->rect.top = m.top;
    own->rect.bottom = m.bottom;
  }
}

void TextRuns::take_neighbour_heights() {
  for (long i = 0; i < run_count; ++i) {
    TextRun& run = runs[i];
    if (!(run.flags & RUN_SPECIAL) || run.own == nullptr) continue;
    if (run.area != nullptr && run.area->type == TEXT) continue;
    const MCHAR* before = nullptr;
    const MCHAR* after = nullptr;
    for (long j = i - 1; j >= 0 && before == nullptr; --j)
      if (runs[j].own == nullptr) before = char_of_run(j, runs[j].first + run_length(j) - 1, nullptr);
    for (long j = i + 1; j < run_count && after == nullptr; ++j)
      if (runs[j].own == nullptr) after = char_of_run(j, runs[j].first, nullptr);
    const MCHAR* lender = run.own->code == RUN_GROUP_END ? (before ? before : after)
                                                         : (after ? after : before);
    if (lender == nullptr) continue;
    run.own->rect.top = lender->rect.top;
    run.own->rect.bottom = lender->rect.bottom;
  }
}

void TextRuns::build_from_segments(Area* first, Area* scope, int mode, const location* mark) {
  build_from_segments(first, scope, mode, mark, mode);
}

void TextRuns::build_from_segments(Area* first, Area* scope, int mode, const location* mark,
                                   int order) {
  reset(mode);
  if (first == nullptr || scope == nullptr) return;
  long x = box(scope).left;
  bool current_set = false;
  if (mode == 3) {
    Area* parent = scope->parent_area();
    if (parent != nullptr && box(parent).left > x) x = box(parent).left;
    if (is_group_area(scope)) add_special_run(RUN_GROUP_START, scope, 0, x, x);
  }
  Area* previous = nullptr;
  Area* last = scope;
  for (Area* s = first; s != nullptr;) {
    if (previous != nullptr) x = add_separator(previous, x, box(s).left, s);
    if (mode == 3) enter_groups(s, previous, scope, &x);
    if (s == first) {
      if (mode != 2 && box(s).left > x) add_special_run(RUN_GAP, s, 0, x, box(s).left);
      current_run = run_count;
      current_set = true;
    } else if (mode == 3 && box(s).left > x) {
      add_special_run(RUN_GAP, s, 0, x, box(s).left);
    }
    bool group = mode == 3 && is_group_area(s);
    if (is_text_level(s) && area_has_text(s)) {
      add_text_run(s);
    } else if (mark != nullptr && loc_compare_loc(&s->loc, mark, 0) != 0) {
      if (group) add_special_run(RUN_GROUP_START, s, 0, box(s).left, box(s).left);
      if (add_special_run(RUN_GAP, s, 0, box(s).left, box(s).right)) {
        runs[run_count - 1].flags |= RUN_MARKED;
        runs[run_count - 1].own->rect.top = mark->rectangle.top;
        runs[run_count - 1].own->rect.bottom = mark->rectangle.bottom;
      }
      if (group) add_special_run(RUN_GROUP_END, s, 0, box(s).right, box(s).right);
    } else if (labelled_by_other(s)) {
      add_special_run(RUN_EMBEDDED_AREA, s, 0, box(s).left, box(s).right);
    } else {
      if (group) add_special_run(RUN_GROUP_START, s, 0, box(s).left, box(s).left);
      add_text_run(s);
      if (group) add_special_run(RUN_GROUP_END, s, 0, box(s).right, box(s).right);
    }
    x = box(s).right;
    last = s;
    previous = s;
    Area* next = s == scope ? nullptr : s->next_segment_on_line(order);
    if (mode == 3) leave_groups(s, next, scope, &x);
    s = next;
  }
  line_char_count = char_count;
  if (mode == 3) {
    if (box(scope).right > x && run_count > 0)
      add_special_run(RUN_GAP, scope, last_index(scope), x, box(scope).right);
    if (is_group_area(scope)) add_special_run(RUN_GROUP_END, scope, 0, box(scope).right,
                                              box(scope).right);
  } else if (mode != 2) {
    long end = box(scope).right > x ? box(scope).right : x;
    add_special_run(RUN_GAP, last, last_index(last), x, end);
  }
  if (mark != nullptr) mark_gaps(mark);
  take_neighbour_heights();
  if (!current_set) current_run = 0;
}

void TextRuns::build_from_line(const FocusInfo* info, int mode) {
  reset(mode);
  Area* start = info->line_start;
  Area* last = start;
  long right = 0;
  for (Area* s = start; s != nullptr; s = s->next_segment_on_line(mode)) {
    if (!((is_text_level(s) && area_has_text(s)) || labels_itself(s))) continue;
    if (s == start) current_run = run_count;
    if (!add_text_run(s)) continue;
    last = s;
    right = box(s).right;
  }
  line_char_count = char_count;
  Focus* focus = info->focus;
  if (focus != nullptr && (focus->state & 0x40)) return;
  long x1 = right;
  long x2 = info->focus_area != nullptr && box(info->focus_area).right > right
                ? box(info->focus_area).right
                : right;
  if (char_count > 0) {
    const RECT& r = char_at(char_count - 1)->rect;
    if (r.right <= r.left || r.bottom <= r.top) x1 = x2 = 0;
  } else {
    x1 = x2 = 0;
  }
  add_special_run(RUN_GAP, last, last_index(last), x1, x2);
}
