#include "area.h"
#include "area_tree.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "detinfo.h"
#include "mstring.h"
#include "rectangles.h"
#include "situation.h"

namespace {

constexpr int COMPARE_TOLERANCE = 2;
constexpr DWORD AREA_FLAG2_MERGEABLE = 0x80000;
constexpr DWORD AREA_FLAG2_RIGHT_TO_LEFT = 0x100;
constexpr int TEXT_DIRECTION_UNDECIDED = 2;
constexpr DWORD LEVEL_BIT_COMPARED = 4;  // levels above 2 compare their new areas

bool later_wins(const Area* x, const Area* y) {
  if (x->confidence != y->confidence) return x->confidence > y->confidence;
  return x->detector >= y->detector;
}

bool same_kind(const Area* x, const Area* y) {
  return x->type == y->type && x->visibility == y->visibility;
}

bool mergeable(const Area* area) { return (area->flags2 & AREA_FLAG2_MERGEABLE) != 0; }

// What a comparison decided.
enum LOSER { NONE_LOST, LATER_LOST, EARLIER_LOST };

// The loser of x (later) and y (earlier) goes; merged or with its states given to the winner
// when asked. Returns who lost.
LOSER drop_loser(Area** x, Area** y, bool x_lost, WORD reason_x, WORD reason_y, bool merge,
                 bool fill) {
  Area** loser = x_lost ? x : y;
  Area* winner = x_lost ? *y : *x;
  if (merge) merge_area(winner, *loser);
  else if (fill) fill_states(winner, *loser);
  drop_area(loser, x_lost ? reason_x : reason_y, winner);
  return x_lost ? LATER_LOST : EARLIER_LOST;
}

LOSER equal_areas(Area** x, Area** y) {
  bool x_lost = !later_wins(*x, *y);
  bool merge = mergeable(x_lost ? *x : *y);
  if (merge) return drop_loser(x, y, x_lost, REASON_MERGED_LATER, REASON_MERGED_EARLIER, true, false);
  return drop_loser(x, y, x_lost, REASON_EQUAL_LATER, REASON_EQUAL_EARLIER, false, true);
}

LOSER shared_part(Area** x, Area** y) {
  if ((*y)->confidence <= (*x)->confidence) {
    loc_diff_loc(&(*y)->loc, &(*x)->loc);
    if (!location_empty(&(*y)->loc)) return NONE_LOST;
    drop_area(y, REASON_SHARED_PART_EARLIER, *x);
    return EARLIER_LOST;
  }
  loc_diff_loc(&(*x)->loc, &(*y)->loc);
  if (!location_empty(&(*x)->loc)) return NONE_LOST;
  drop_area(x, REASON_SHARED_PART_LATER, *y);
  return LATER_LOST;
}

LOSER overlapping_areas(Area** x, Area** y, int code) {
  Area* later = *x;
  Area* earlier = *y;
  if (same_kind(later, earlier)) {
    bool x_lost = !later_wins(later, earlier);
    if (mergeable(x_lost ? later : earlier))
      return drop_loser(x, y, x_lost, REASON_MERGED_OVERLAP_LATER,
                        REASON_MERGED_OVERLAP_EARLIER, true, false);
  }
  if (later->confidence != earlier->confidence)
    return drop_loser(x, y, later->confidence < earlier->confidence,
                      REASON_LESS_CONFIDENT_LATER, REASON_LESS_CONFIDENT_EARLIER, false, false);
  if (later->type != earlier->type)
    return drop_loser(x, y, later->type > earlier->type, REASON_HIGHER_TYPE_LATER,
                      REASON_HIGHER_TYPE_EARLIER, false, false);
  if (code == 6 || code == 7)
    return drop_loser(x, y, code == 6, REASON_NEARLY_INSIDE_LATER, REASON_NEARLY_INSIDE_EARLIER,
                      false, false);
  bool x_above = later->loc.rectangle.top < earlier->loc.rectangle.top;
  return drop_loser(x, y, !x_above, REASON_LOWER_LATER, REASON_LOWER_EARLIER, false, false);
}

LOSER compare_two(Area** x, Area** y) {
  // Areas whose rectangles do not meet relate by code 0, as loc_compare_loc would say: every
  // pending area is compared with every earlier one, and most pairs lie apart.
  if (!rects_intersect(&(*x)->loc.rectangle, &(*y)->loc.rectangle)) return NONE_LOST;
  int code = loc_compare_loc(&(*x)->loc, &(*y)->loc, COMPARE_TOLERANCE);
  if (code == 1 && same_kind(*x, *y)) return equal_areas(x, y);
  if (code == 4) return shared_part(x, y);
  if (code == 1 || (code >= 5 && code <= 10)) return overlapping_areas(x, y, code);
  return NONE_LOST;
}

void detect_in_area(Area* area, Situation* situation) {
  const DETECTION_STAGES& stages = detection_stages();
  const DetectFilter* filter = area->filter;
  const TYPE_FILTER* level_set = &level_type_filters[situation->level_index % AREA_LEVELS];
  situation->current_detector = DETECTOR_WIN;
  if (filter != nullptr && (filter->record.detector & (1u << DETECTOR_WIN)) != 0 &&
      test_type_filter(level_set, &filter->record.filt[DETECTOR_WIN]) &&
      stages.window_detect != nullptr)
    stages.window_detect(area, situation);
  if (situation->shape_handle == nullptr) return;
  situation->current_detector = DETECTOR_SHAPE;
  if (filter != nullptr && (filter->record.detector & (1u << DETECTOR_SHAPE)) != 0 &&
      test_type_filter(level_set, &filter->record.filt[DETECTOR_SHAPE]) &&
      stages.shape_detect != nullptr)
    stages.shape_detect(area, situation);
}

}  // namespace

void compare_pending(Area* pending_root) {
  Area* x = pending_root->first_child_area();
  x = x != nullptr ? x->next_area() : nullptr;
  while (x != nullptr) {
    Area* next_x = x->next_area();
    Area* y = pending_root->first_child_area();
    while (y != nullptr && y != x) {
      Area* next_y = y->next_area();
      if (compare_two(&x, &y) == LATER_LOST) break;
      y = next_y;
    }
    x = next_x;
  }
}

void nest_pending(Area* root) {
  for (Area* a = root->first_child_area(); a != nullptr; a = a->next_area()) {
    Area* b = root->first_child_area();
    while (b != nullptr) {
      Area* next = b->next_area();
      // Apart rectangles: not inside, as loc_in_loc says, without the call for each pair.
      if (b != a && rects_intersect(&b->loc.rectangle, &a->loc.rectangle) && loc_in_loc(&b->loc, &a->loc))
        b->disconnect_add_to_tail(a);
      b = next;
    }
  }
  for (Area* a = root->first_child_area(); a != nullptr; a = a->next_area()) nest_pending(a);
}

void level_pass(Area* area, Situation* situation, int rerun) {
  Area* child = area->first_child_area();
  while (child != nullptr) {
    Area* next = child->next_area();
    level_pass(child, situation, rerun);
    child = next;
  }
  if (rerun != 0) {
    if (area->pending == 0) return;
    area->pending = 0;
  }
  detect_in_area(area, situation);
  Area* pending_root = situation->pending_root;
  while (pending_root->first_child != nullptr) {
    if (situation->level_bit > LEVEL_BIT_COMPARED) compare_pending(pending_root);
    nest_pending(pending_root);
    if (reinsert_areas(pending_root, area) == 0) return;
    for (Area* c = area->first_child_area(); c != nullptr;) {
      Area* next = c->next_area();
      level_pass(c, situation, 1);
      c = next;
    }
  }
}

void clear_detection_links(Area* area) {
  area->detection_info = nullptr;
  area->window_record = nullptr;
  area->shape_record = nullptr;
  area->placing_record = nullptr;
  area->shape_window = nullptr;
  area->rule = nullptr;
  area->window_info = nullptr;
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area())
    clear_detection_links(c);
}

void settle_text_direction(Area* area) {
  for (Area* s = area->links[1].first_child; s != nullptr; s = s->links[1].next) {
    if (s->type == TEXT && s->text != nullptr && s->text->direction == TEXT_DIRECTION_UNDECIDED)
      s->text->direction = (area->flags2 & AREA_FLAG2_RIGHT_TO_LEFT) != 0 ? 1 : 0;
    settle_text_direction(s);
  }
}
