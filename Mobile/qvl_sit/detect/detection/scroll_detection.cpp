// Scroll detection: how far an area's content moved against the same area of the previous
// situation, found by matching their reading orders; and the pipeline's layout and scroll
// stages.
#include "area.h"
#include "detection_stages.h"
#include "link_orders.h"
#include "mchar.h"
#include "mstring.h"
#include "situation.h"

namespace {

constexpr unsigned long SCROLL_COUNT_SINGLE = 1;   // a single matching pair counts
constexpr unsigned long SCROLL_MARK_NEW_LINES = 2; // mark the lines that scrolled in
constexpr BYTE SCROLLED_IN = 2;
constexpr int REQUEST_PLAIN = -4;

struct Offset {
  long vertical;
  long line;
  bool operator==(const Offset& o) const { return vertical == o.vertical && line == o.line; }
};

struct ScrollMatch {
  int count;
  Offset offset = {};
  int direction = 0;
  Area* after_run = nullptr;  // this area's first segment after the matched run
};

// The areas of the reading order within `area`, without those left out of scroll matching.
void collect_reading_order(Area* area, SortBuffer& out) {
  for (Area* a = area->next_vf(area); a != nullptr; a = a->next_vf(area))
    if ((a->flags & AREA_FLAG_IGNORE_SCROLL) == 0 && out.append(a) == 0) return;
}

long height(const Area* a) { return a->loc.rectangle.bottom - a->loc.rectangle.top; }

bool same_text(const Area* a, const Area* b) {
  if (a->text == nullptr || b->text == nullptr) return a->text == b->text;
  return a->text->equal(b->text) != 0;
}

// 1 when the pair matches, with the offset of b against a.
bool pair_matches(const Area* a, const Area* b, Offset* offset) {
  if (height(a) != height(b) || a->type != b->type || a->detector != b->detector) return false;
  long dy = b->loc.rectangle.top - a->loc.rectangle.top;
  if (a->loc.rectangle.left == b->loc.rectangle.left &&
      a->loc.rectangle.right == b->loc.rectangle.right && same_text(a, b) && dy >= 0) {
    *offset = {dy, 0};
    return true;
  }
  if (a->text == nullptr || b->text == nullptr) return false;
  int shift = a->text->find_run(b->text);
  if (shift <= 0) return false;
  *offset = {dy, shift};
  return true;
}

void consider(ScrollMatch& best, int count, Offset offset, int direction, Area* after_run) {
  if (count <= best.count) return;
  best.count = count;
  best.offset = direction == 1 ? offset : Offset{-offset.vertical, -offset.line};
  best.direction = direction;
  best.after_run = after_run;
}

// Runs of pairs with one offset, for every start in the second sequence.
void match_sequences(const SortBuffer& first, const SortBuffer& second, int direction,
                     ScrollMatch& best) {
  for (int start = 0; start < second.count; ++start) {
    int i = 0;
    while (i < first.count && start + i < second.count) {
      int count = 0;
      Offset run = {};
      int j = i;
      for (; j < first.count && start + j < second.count; ++j) {
        Offset o;
        if (!pair_matches(first.items[j], second.items[start + j], &o)) break;
        if (count > 0 && !(o == run)) break;
        if (count == 0) run = o;
        ++count;
      }
      Area* after = j < first.count ? first.items[j] : nullptr;
      consider(best, count, run, direction, direction == 1 ? after : nullptr);
      i = count == 0 ? j + 1 : j;
    }
  }
}

void mark_scrolled_in(Area* area, Area* from) {
  Area* line = from->first_segment_on_line(2);
  for (Area* a = line != nullptr ? line : from; a != nullptr; a = a->next_vf(area)) {
    if (a->text == nullptr) continue;
    for (int i = 0; i < a->text->length; ++i) a->text->GetPhysChar(i)->written = SCROLLED_IN;
  }
}

bool walked_from_previous(const SortBuffer& sequence) {
  return sequence.count > 0 &&
         (sequence.items[0]->flags2 & AREA_FLAG2_WALK_FROM_PREVIOUS) != 0;
}

void scroll_stage_area(Area* area, Area* previous) {
  area->create_nav_sort(REQUEST_PLAIN, 0);
  area->determine_scroll(previous, SCROLL_COUNT_SINGLE | SCROLL_MARK_NEW_LINES);
}

void line_orders_stage(Situation* situation) { build_line_orders(situation, situation->root); }
void screen_order_stage(Situation* situation) { build_screen_order(situation, situation->root); }

}  // namespace

void Area::determine_scroll(Area* previous, unsigned long scroll_flags) {
  if (previous == nullptr || previous->extra == nullptr) {
    extra_pos(0, 0);
    return;
  }
  SortBuffer mine;
  SortBuffer theirs;
  collect_reading_order(this, mine);
  collect_reading_order(previous, theirs);
  if (walked_from_previous(mine) || walked_from_previous(theirs)) return;
  ScrollMatch best{(scroll_flags & SCROLL_COUNT_SINGLE) != 0 ? 1 : 0};
  match_sequences(mine, theirs, 1, best);
  if (best.count < 2 || best.count <= theirs.count / 2) match_sequences(theirs, mine, 2, best);
  if ((scroll_flags & SCROLL_MARK_NEW_LINES) != 0 && best.direction == 1 &&
      best.offset.line == 0 && best.after_run != nullptr)
    mark_scrolled_in(this, best.after_run);
  const long* before = previous->extra->extra_position;
  extra_pos(before[0] + best.offset.vertical, before[1] + best.offset.line);
}

void fill_layout_stages(DETECTION_STAGES* stages) {
  stages->build_line_orders = line_orders_stage;
  stages->build_screen_order = screen_order_stage;
  stages->determine_scroll = scroll_stage_area;
}
