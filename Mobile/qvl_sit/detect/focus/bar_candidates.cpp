// Highlight-bar candidates: the caret regions of the display (hidden ones but the first
// dropped, neighbours joined, stacks of one width grouped into one bar) and the system caret's
// rectangle; and giving a bar's caret regions back.
#include <rectangles.h>

#include <new>

#include "caret_regions.h"
#include "container.h"
#include "focus_classes.h"
#include "focus_rule_searches.h"
#include "shape_detector.h"
#include "situation.h"

namespace {

constexpr unsigned long BAR_METHOD = 1;
constexpr unsigned long CARET_BAR_METHOD = 10;
constexpr DWORD STACKED_BAR = 1;
constexpr DWORD SINGLE_BAR = 2;

BYTE rop_byte(const crsr_rgn* region) { return static_cast<BYTE>(region->raster_operation); }

// Of the regions not shown, the first stays.
void keep_first_hidden(Container* container) {
  bool kept = false;
  for (crsr_rgn* region = container->carets; region != nullptr;) {
    crsr_rgn* following = region->next;
    if (!(region->flags & CARET_SHOWN)) {
      if (kept) delete_crsr_rgn(region);
      kept = true;
    }
    region = following;
  }
}

bool side_by_side(const RECT& r, const RECT& s) {
  return r.top == s.top && r.bottom == s.bottom && (r.right == s.left || r.left == s.right);
}

bool one_on_the_other(const RECT& r, const RECT& s) {
  return r.left == s.left && r.right == s.right && (r.bottom == s.top || r.top == s.bottom);
}

// Joins one region with its successor; false when no pair joins.
bool join_one_pair(Container* container) {
  for (crsr_rgn* r = container->carets; r != nullptr; r = r->next) {
    crsr_rgn* s = r->next;
    if (s == nullptr || !(r->flags & CARET_SAME_PARITY)) continue;
    if (rop_byte(r) != rop_byte(s) || r->first_seen != s->first_seen) continue;
    if (!side_by_side(r->rect, s->rect) && !one_on_the_other(r->rect, s->rect)) continue;
    UnionRect(&r->rect, &r->rect, &s->rect);
    delete_crsr_rgn(s);
    return true;
  }
  return false;
}

// b continues the run at c: same shown bit, operation and first sight, c toggled with the
// same parity, same width, overlapping columns, directly below (direction 1) or above (-1).
int stack_direction(const crsr_rgn* c, const crsr_rgn* b) {
  if ((b->flags & CARET_SHOWN) != (c->flags & CARET_SHOWN)) return 0;
  if (rop_byte(b) != rop_byte(c) || b->first_seen != c->first_seen) return 0;
  if (!(c->flags & CARET_SAME_PARITY) || rect_width(&b->rect) != rect_width(&c->rect)) return 0;
  if (!(b->rect.left < c->rect.right && c->rect.left < b->rect.right)) return 0;
  if (b->rect.top == c->rect.bottom) return 1;
  return b->rect.bottom == c->rect.top ? -1 : 0;
}

// The last region of the run that starts at `first`.
crsr_rgn* run_end(crsr_rgn* first) {
  crsr_rgn* c = first;
  int direction = 0;
  long offset = 0;
  for (crsr_rgn* b = c->next; b != nullptr; b = b->next) {
    int step = stack_direction(c, b);
    long step_offset = b->rect.left - c->rect.left;
    if (step == 0) break;
    if (direction != 0 && (step != direction || step_offset != offset)) break;
    direction = step;
    offset = step_offset;
    c = b;
  }
  return c;
}

bool is_lone_dot(const crsr_rgn* first, const crsr_rgn* last) {
  return first == last && rect_width(&first->rect) == 1 && rect_height(&first->rect) == 1;
}

void group_stacks(Container* container, SHAPEHANDLE* handle) {
  for (crsr_rgn* first = container->carets; first != nullptr;) {
    crsr_rgn* last = run_end(first);
    crsr_rgn* following = last->next;
    if (is_lone_dot(first, last))
      delete_crsr_rgn(first);
    else
      new OSMBeamFocus(first, last, &handle->beam.list);
    first = following;
  }
}

void add_system_caret(Situation* situation, SHAPEHANDLE* handle) {
  if (situation->caret_window != nullptr)
    new OSMBeamFocus(&situation->caret_loc.rectangle, &handle->beam.list);
}

}  // namespace

OSMBeamFocus::OSMBeamFocus(crsr_rgn* first, crsr_rgn* last, LIST3* list)
    : FamilyFocus(BAR_METHOD, list),
      kind(first == last ? SINGLE_BAR : STACKED_BAR),
      colour(first->colour_word),
      rop(rop_byte(first)),
      first_region(first),
      last_region(last) {
  if (!(first->flags & CARET_SHOWN)) state &= ~FOCUS_SHOWN;
  RECT box = first->rect;
  for (crsr_rgn* region = first; region != last && region->next != nullptr;) {
    region = region->next;
    UnionRect(&box, &box, &region->rect);
  }
  copy_loc(&loc, &box);
}

OSMBeamFocus::OSMBeamFocus(const RECT* where, LIST3* list)
    : FamilyFocus(CARET_BAR_METHOD, list), kind(SINGLE_BAR) {
  state |= FOCUS_SHOWN | FOCUS_CARET_BAR;
  copy_loc(&loc, where);
}

long OSMBeamFocus::bar_width() const {
  const RECT& r = first_region != nullptr ? first_region->rect : loc.rectangle;
  return r.right - r.left;
}

void build_bar_candidates(Situation* situation) {
  SHAPEHANDLE* handle = situation->shape_handle;
  Container* container = situation->display_container;
  if (handle == nullptr || container == nullptr) return;
  container->caret_changes = 0;
  if (container->carets != nullptr) {
    keep_first_hidden(container);
    while (join_one_pair(container)) {
    }
    group_stacks(container, handle);
  }
  add_system_caret(situation, handle);
}

void release_caret_regions(OSMBeamFocus* bar, int claim, int destroy) {
  crsr_rgn* last = bar->last_region;
  for (crsr_rgn* region = bar->first_region; region != nullptr;) {
    crsr_rgn* following = region == last ? nullptr : region->next;
    if (destroy)
      delete_crsr_rgn(region);
    else if (claim)
      region->flags |= CARET_CLAIMED;
    else
      region->flags &= ~CARET_CLAIMED;
    region = following;
  }
  if (destroy) bar->first_region = bar->last_region = nullptr;
}
