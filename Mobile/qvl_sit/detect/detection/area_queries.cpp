#include <string.h>

#include "area.h"
#include "area_tree.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "detinfo.h"
#include "mstring.h"

namespace {

// The states a monitor compares.
constexpr AREA_STATE monitored_states[] = {
    AREA_STATE::checked,  AREA_STATE::greyed, AREA_STATE::readonly, AREA_STATE::orientation,
    AREA_STATE::scroll,   AREA_STATE::focus,  AREA_STATE::edit,     AREA_STATE::heading,
    AREA_STATE::button,   AREA_STATE::selected, AREA_STATE::busy,   AREA_STATE::order,
    AREA_STATE::expanded, AREA_STATE::sort,   AREA_STATE::open,     AREA_STATE::symbol,
    AREA_STATE::border};
static_assert(sizeof monitored_states / sizeof monitored_states[0] == 17);

constexpr DWORD DETECTOR_NONE = 0;
constexpr DWORD NO_COLOUR = 0xFE000000;

bool same_monitored_states(const Area* a, const Area* b) {
  for (AREA_STATE s : monitored_states)
    if (a->states[static_cast<int>(s)] != b->states[static_cast<int>(s)]) return false;
  return true;
}

bool in_within(const Area* area, const location* within) {
  if (area->type == ROOT || within == nullptr) return true;
  return loc_compare_loc(&area->loc, within, 0) != 0;
}

// Calls `visit` for every coloured character of the TEXT areas of the subtree that meet
// `within`.
template <class Visit>
void each_coloured_character(Area* area, const location* within, Visit visit) {
  if (!in_within(area, within)) return;
  if (area->type == TEXT && area->text != nullptr) {
    for (int i = 0; i < area->text->length; ++i) {
      const MCHAR* c = area->text->GetPhysChar(i);
      if (c->colour == NO_COLOUR) continue;
      if (within != nullptr && !rect_in_loc(&c->rect, within)) continue;
      visit(c);
    }
  }
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    each_coloured_character(child, within, visit);
}

bool rule_holds(DetectFilter* filter, DWORD colour) {
  const DETECTION_STAGES& stages = detection_stages();
  return filter != nullptr && stages.in_colourrule != nullptr &&
         stages.in_colourrule(filter, colour) != 0;
}

}  // namespace

int texts_equal(const MSTRING* a, const MSTRING* b) {
  if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
  return a->equal(b) != 0 ? 1 : 0;
}

int Area::compare_monitor_marker(Area* other) {
  if (!texts_equal(text, other->text) || !same_monitored_states(this, other)) return 0;
  if (memcmp(value_struct, other->value_struct, sizeof value_struct) != 0) return 0;
  const Area* a = links[1].first_child;
  const Area* b = other->links[1].first_child;
  for (; a != nullptr && b != nullptr; a = a->links[1].next, b = b->links[1].next) {
    if (a->type != b->type || !loc_equal_loc(&a->loc, &b->loc) ||
        a->application != b->application ||
        const_cast<Area*>(a)->compare_monitor_marker(const_cast<Area*>(b)) == 0)
      return 0;
  }
  return a == nullptr && b == nullptr ? 1 : 0;
}

void Area::get_fore_colour_loc(unsigned long colour, location* out, location* within) {
  const DETECTION_STAGES& stages = detection_stages();
  each_coloured_character(this, within, [&](const MCHAR* c) {
    bool matches = stages.colour_compare != nullptr ? stages.colour_compare(c->colour, colour) != 0
                                                    : c->colour == colour;
    if (matches) loc_or_rect(out, &c->rect);
  });
}

void Area::get_colourrules(DetectFilter* into, DetectFilter* other, location*,
                           location* within) {
  const DETECTION_STAGES& stages = detection_stages();
  if (into == nullptr || stages.add_colourrule == nullptr) return;
  each_coloured_character(this, within, [&](const MCHAR* c) {
    if (!rule_holds(into, c->colour) && !rule_holds(other, c->colour))
      stages.add_colourrule(into, c->colour);
  });
}

DETINFO* Area::get_detinfo() const {
  DETINFO* window = reinterpret_cast<DETINFO*>(window_record);
  DETINFO* shape = reinterpret_cast<DETINFO*>(shape_record);
  if (detector == DETECTOR_SHAPE) return shape;
  if (detector == DETECTOR_NONE && window != nullptr) return window;
  return shape != nullptr ? shape : window;
}
