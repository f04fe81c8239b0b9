#include <string.h>

#include "area.h"
#include "area_tree.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "detinfo.h"
#include "mstring.h"
#include "rectangles.h"
#include "situation.h"

namespace {

constexpr int INSERT_TOLERANCE = 2;

bool contained_code(int code) { return code == 3 || code == 7; }

bool more_confident(const Area* a, const Area* b) { return a->confidence > b->confidence; }

void take_text(MSTRING** winner, MSTRING** loser) {
  if (*winner != nullptr) return;
  *winner = *loser;
  *loser = nullptr;
}

// The children that lie inside the new area: a child not admitted that is at least as
// confident drops the new area (false); admitted ones move under it, the others give way.
bool take_contained_children(Area* parent, Area** address) {
  Area* added = *address;
  bool again = true;
  while (again) {
    again = false;
    for (Area* c = parent->first_child_area(); c != nullptr; c = c->next_area()) {
      if (!contained_code(c->relation) || filter_admits(added->filter, c)) continue;
      if (!more_confident(added, c)) {
        drop_area(address, REASON_CHILD_NOT_ADMITTED, c);
        return false;
      }
    }
    Area* c = parent->first_child_area();
    while (c != nullptr) {
      Area* next = c->next_area();
      if (contained_code(c->relation)) {
        if (filter_admits(added->filter, c)) {
          c->disconnect_add_to_tail(added);
        } else {
          bool had_children = c->first_child != nullptr;
          for (Area* g = c->first_child_area(); g != nullptr; g = g->next_area()) g->relation = 3;
          c->disconnect_item();
          drop_area(&c, REASON_NOT_ADMITTING_CHILD, added);
          again = again || had_children;
        }
      }
      c = next;
    }
  }
  return true;
}

// A text whose glyphs reach past the edge of the window that drew it (a line scrolled half out
// of a view): the graphics system clipped the drawing to the window, and the places of its
// characters (on their baselines) lie inside it. The text belongs to that window, cut to it,
// not to the window around it as a sliver of a line beside the window.
bool drawn_in_window(const Area* text_area, const Area* window) {
  const MSTRING* text = text_area->text;
  if (text_area->type != TEXT || text == nullptr || text->length <= 0 || window->window == nullptr ||
      window->detector != DETECTOR_WIN)
    return false;
  for (int i = 0; i < text->length; ++i) {
    const MCHAR* c = text->GetPhysChar(i);
    if (c == nullptr) return false;
    POINT place{c->ref_x, c->ref_y};
    if (!pointin_loc(&place, &window->loc)) return false;
  }
  return true;
}

// Step 1 of the insertion: the new area compared with the parent's children. It descends
// into a child, restarts after a cut, was dropped, or stays at this parent; *inside tells
// whether some child lies inside it.
enum WALK { WALK_DESCEND, WALK_RESTART, WALK_DROPPED, WALK_DONE };

WALK compare_with_children(Area* parent, Area** address, bool* inside, Area** descend_to) {
  Area* added = *address;
  *inside = false;
  for (Area* c = parent->first_child_area(); c != nullptr; c = c->next_area()) {
    // Rectangles apart relate by code 0 (loc_compare_loc's answer), without the call.
    int code = rects_intersect(&added->loc.rectangle, &c->loc.rectangle)
                   ? loc_compare_loc(&added->loc, &c->loc, INSERT_TOLERANCE)
                   : 0;
    c->relation = code;
    switch (code) {
      case 1: case 2: case 6:
        *descend_to = c;
        return WALK_DESCEND;
      case 3: case 7:
        *inside = true;
        break;
      case 4: case 9: case 10:
        if (drawn_in_window(added, c)) {
          location_combine_loc(&added->loc, &c->loc, RGN_AND);
          *descend_to = c;
          return WALK_DESCEND;
        }
        loc_diff_loc(&added->loc, &c->loc);
        if (location_empty(&added->loc)) {
          drop_area(address, REASON_NOTHING_LEFT, c);
          return WALK_DROPPED;
        }
        return WALK_RESTART;
      case 5: case 8:
        drop_area(address, REASON_DUPLICATE, c);
        return WALK_DROPPED;
      default:
        break;
    }
  }
  return WALK_DONE;
}

void set_state_if_empty(BYTE* state, BYTE value) {
  if (*state == 0) *state = value;
}

}  // namespace

int filter_admits(const DetectFilter* filter, const Area* area) {
  if (filter == nullptr || area->detector >= DETECTOR_KINDS) return 0;
  if ((filter->record.detector & (1u << area->detector)) == 0) return 0;
  return test_type_filter(&area->type_info->own_set, &filter->record.filt[area->detector]) != 0;
}

void drop_area(Area** loser, WORD reason, const Area* winner) {
  Area* area = *loser;
  if (area == nullptr) return;
  if (area->detection_info != nullptr) {
    area->detection_info->winner = winner != nullptr ? winner->detection_info : nullptr;
    area->detection_info->reason = reason;
  }
  delete_Area(loser);
}

void fill_states(Area* winner, const Area* loser) {
  for (int i = 0; i < AREA_STATES; ++i) set_state_if_empty(&winner->states[i], loser->states[i]);
}

void merge_area(Area* winner, Area* loser) {
  fill_states(winner, loser);
  if (winner->window == nullptr) winner->window = loser->window;
  take_text(&winner->text, &loser->text);
  take_text(&winner->second_text, &loser->second_text);
  take_text(&winner->tag, &loser->tag);
}

int insert_area(Area* root, Area** address) {
  Area* parent = root;
  for (;;) {
    bool inside = false;
    Area* descend_to = nullptr;
    WALK walk = compare_with_children(parent, address, &inside, &descend_to);
    if (walk == WALK_DROPPED) return 0;
    if (walk == WALK_DESCEND) {
      parent = descend_to;
      continue;
    }
    if (walk == WALK_RESTART) continue;
    Area* added = *address;
    if (inside && !take_contained_children(parent, address)) return 0;
    if (added->type == CONTEXT1) added->type_info = parent->type_info;
    if (filter_admits(parent->filter, added)) {
      added->add_to_tail(parent);
      if (added->type_info->nested != 0) {
        added->pending = 1;
        return 1;
      }
      return 0;
    }
    if (parent->first_child != nullptr) {
      drop_area(address, REASON_PARENT_HAS_CHILDREN, parent);
      return 0;
    }
    // The insertion root never gives way: an area it does not admit is dropped.
    if (!more_confident(added, parent) || parent == root) {
      drop_area(address, REASON_PARENT_MORE_CONFIDENT, parent);
      return 0;
    }
    Area* grand_parent = parent->parent_area();
    parent->disconnect();
    drop_area(&parent, REASON_PARENT_GAVE_WAY, added);
    parent = grand_parent;
  }
}

int reinsert_areas(Area* from, Area* into) {
  int result = 0;
  while (from->first_child != nullptr) {
    Area* child = from->first_child_area();
    child->disconnect();
    result |= insert_area(into, &child);
  }
  return result;
}
