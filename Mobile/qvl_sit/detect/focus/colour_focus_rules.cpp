// Colour foci: the solid fills of the display whose colour a colour rule names, joined where
// they touch, become foci or regions; a region weakens or removes the hidden bars inside it.
// The first colour rule of a filter builds the candidates of all its colour rules for an area.
#include <new>

#include "area.h"
#include "container.h"
#include "focus_claiming.h"
#include "focus_classes.h"
#include "focus_rule_families.h"
#include "shape_detector.h"
#include "solid.h"

namespace {

constexpr unsigned long COLOUR_REGION_METHOD = 2;
constexpr unsigned long COLOUR_FOCUS_METHOD = 3;
constexpr DWORD RECTANGLE_LIMIT = 32;
constexpr DWORD SHOWN_OR_FROM_REGION = FOCUS_SHOWN | FOCUS_FROM_REGION;

bool is_colour_rule(FocusRule* rule) {
  DWORD method = rule->method();
  return method == COLOUR_REGION_METHOD || method == COLOUR_FOCUS_METHOD;
}

DWORD rectangle_count(const OSMColourFocus* candidate) {
  return candidate->rectangles != nullptr ? candidate->rectangles->rdh.nCount : 0;
}

// The candidate and every earlier one of its colour go.
void drop_colour(OSMColourFocus* candidate) {
  DWORD colour = candidate->colour;
  for (Focus* earlier = candidate->Prev(); earlier != nullptr;) {
    Focus* before = earlier->Prev();
    if (static_cast<OSMColourFocus*>(earlier)->colour == colour) delete earlier;
    earlier = before;
  }
  delete candidate;
}

// Absorbs the earlier candidates it can; false (the candidate and its colour dropped) when it
// grew beyond the rectangle limit.
bool absorb_earlier(OSMColourFocus* candidate) {
  for (Focus* earlier = candidate->Prev(); earlier != nullptr;) {
    Focus* before = earlier->Prev();
    if (candidate->combine(static_cast<OSMColourFocus*>(earlier)) &&
        rectangle_count(candidate) > RECTANGLE_LIMIT) {
      drop_colour(candidate);
      return false;
    }
    earlier = before;
  }
  return true;
}

// A candidate for the fill with the method, inside `where` when given; false when the fill's
// colour grew beyond the rectangle limit.
bool add_fill(Solid* fill, unsigned long method, location* where, SHAPEHANDLE* handle) {
  location part = {};
  RECT r = fill->rect();
  init_loc(&part, &r);
  if (where != nullptr) location_combine_loc(&part, where, RGN_AND);
  if (location_empty(&part)) {
    delete_loc_region(&part);
    return true;
  }
  auto* candidate = new OSMColourFocus(method, &part, fill->colour, handle);
  delete_loc_region(&part);
  return candidate == nullptr || absorb_earlier(candidate);
}

void take_fill_for_rule(Solid* fill, OSMColourRule* rule, bool first_fill, location* where,
                        SHAPEHANDLE* handle) {
  if (first_fill) rule->exhausted = 0;
  if (rule->exhausted != 0 || !colour_compare(rule->record.colour, fill->colour)) return;
  if (!add_fill(fill, rule->method(), where, handle)) rule->exhausted = 1;
}

template <class Visit>
void for_each_fill(Situation* situation, Visit visit) {
  Container* container = situation->display_container;
  if (container == nullptr) return;
  bool first = true;
  for (Object* object = container->objects.GetFirst(); object != nullptr; object = object->next) {
    if (object->kind() != OBJECT_KIND_SOLID) continue;
    visit(static_cast<Solid*>(object), first);
    first = false;
  }
}

// The region create step: hidden bars inside it weaken or go, then the region (filled with the
// rule's fill flag) and a bar from it with the bar flag.
void add_colour_region(OSMColourFocus* candidate, Situation* situation, FocusRule* rule) {
  DWORD confidence = rule->status.confidence;
  for (auto* focus = static_cast<Focus*>(situation->foci.first); focus != nullptr;) {
    Focus* following = focus->Next();
    if (focus->method == 1 && !(focus->state & SHOWN_OR_FROM_REGION) &&
        focus->confidence < confidence && loc_in_loc(&focus->loc, &candidate->loc))
      delete focus;
    focus = following;
  }
  for (List3* e = situation->shape_handle->beam.list.first; e != nullptr; e = e->next) {
    auto* bar = static_cast<Focus*>(e);
    if (bar->method == 1 && !(bar->state & SHOWN_OR_FROM_REGION) &&
        loc_in_loc(&bar->loc, &candidate->loc))
      bar->confidence = confidence;
  }
  if (rule->status.flags & RULE_FILL) {
    MY_RGNDATA* outline = get_region(&candidate->loc);
    fill_outline(&outline, &candidate->loc, 1, nullptr);
  }
  add_focus_region(&candidate->loc, candidate->area, situation);
  if (rule->status.flags & RULE_BAR) add_bar_from_region(&candidate->loc, candidate->area, situation);
}

}  // namespace

void destroy_colour_candidates(SHAPEHANDLE* handle) {
  while (handle->colour.list.first != nullptr) delete handle->colour.list.first;
}

void build_colour_candidates(FocusRule* rule, location* where, int mode, Situation* situation) {
  SHAPEHANDLE* handle = situation->shape_handle;
  if (handle == nullptr) return;
  destroy_colour_candidates(handle);
  for_each_fill(situation, [&](Solid* fill, bool first) {
    for (FocusRule* r = rule; r != nullptr; r = mode != 0 ? r->next_rule() : nullptr) {
      if (is_colour_rule(r)) take_fill_for_rule(fill, static_cast<OSMColourRule*>(r), first, where, handle);
    }
  });
}

OSMColourFocus::OSMColourFocus(unsigned long focus_method, const location* where,
                               unsigned long fill_colour)
    : FamilyFocus(focus_method, nullptr), colour(fill_colour) {
  copy_loc(&loc, where);
  rectangles = get_region(&loc);
}

OSMColourFocus::OSMColourFocus(unsigned long focus_method, location* where,
                               unsigned long fill_colour, SHAPEHANDLE* handle)
    : FamilyFocus(focus_method, handle != nullptr ? &handle->colour.list : nullptr),
      colour(fill_colour) {
  move_loc(&loc, where);
  rectangles = get_region(&loc);
}

bool OSMColourFocus::passes_rule(FocusRule* rule) const {
  const OSMCOLOURRULE_RECORD& r = static_cast<OSMColourRule*>(rule)->record;
  return colour_compare(r.colour, colour) &&
         within_size_limits(&loc, r.min_height, r.max_height, r.min_width, r.max_width);
}

int OSMColourFocus::in_loc_match(FocusRule* rule) {
  return rule->method() == method && passes_rule(rule);
}

bool OSMColourFocus::combine(OSMColourFocus* other) {
  if (other->method != method || other->colour != colour) return false;
  if (rectangles == nullptr || other->rectangles == nullptr) return false;
  if (!rgn_touch_rgn(rectangles, other->rectangles)) return false;
  location_combine_loc(&loc, &other->loc, RGN_OR);
  delete_rgndata(rectangles);
  rectangles = get_region(&loc);
  delete other;
  return true;
}

void OSMColourFocus::add_focus(Situation* situation, FocusRule* rule) {
  if (method == COLOUR_REGION_METHOD) {
    add_colour_region(this, situation, rule);
    return;
  }
  if (drop_weaker_foci(FOCUS_ITEM, rule->status.confidence, &loc,
                       static_cast<Focus*>(situation->foci.first)))
    return;
  add_item_focus(this, situation, rule);
}

OSMColourRule::OSMColourRule(const OSMColourFocus* candidate, DetectFilter* filter)
    : FamilyRule(candidate->method, filter) {
  record.colour = candidate->colour;
}

void OSMColourRule::get_foci(Area* area, Situation* situation, location* where) {
  SHAPEHANDLE* handle = situation->shape_handle;
  if (handle == nullptr) return;
  if (handle->colour.last_area != area) {
    build_colour_candidates(this, where, 1, situation);
    handle->colour.last_area = area;
  }
  for (List3* e = handle->colour.list.last; e != nullptr;) {
    List3* before = e->prev;
    auto* candidate = static_cast<OSMColourFocus*>(e);
    if (candidate->in_loc_match(this)) {
      candidate->area = area;
      candidate->add_focus(situation, this);
      delete candidate;
    }
    e = before;
  }
}

void OSMColourRule::get_foci_loc(location* out, location* in, Situation* situation) {
  SHAPEHANDLE* handle = situation->shape_handle;
  if (handle == nullptr) return;
  build_colour_candidates(this, in, 0, situation);
  while (handle->colour.list.first != nullptr) {
    auto* candidate = static_cast<OSMColourFocus*>(handle->colour.list.first);
    if (candidate->in_loc_match(this)) {
      candidate->set_status(this);
      location_combine_loc(out, &candidate->loc, RGN_OR);
    }
    delete candidate;
  }
}

Focus* OSMColourRule::find_focus(Situation* situation, POINT* point, Focus* previous) {
  SHAPEHANDLE* handle = situation->shape_handle;
  return candidate_at(handle != nullptr ? &handle->colour.list : nullptr, point, previous);
}

namespace {

bool filter_has_colour(const DetectFilter* filter, unsigned long method, DWORD colour) {
  for (FocusRule* rule = filter->first_focus_rule(); rule != nullptr; rule = rule->next_rule()) {
    if (rule->method() == method && static_cast<OSMColourRule*>(rule)->record.colour == colour)
      return true;
  }
  return false;
}

void remove_focus_rules(DetectFilter* filter) {
  while (filter->focus_rules.first != nullptr) delete filter->focus_rules.first;
}

}  // namespace

void new_osmcolour(void*, unsigned long method, DetectFilter* filter, location* where,
                   Situation* situation) {
  SHAPEHANDLE* handle = situation != nullptr ? situation->shape_handle : nullptr;
  if (handle == nullptr) {
    new (std::nothrow) OSMColourRule(method, filter);
    return;
  }
  destroy_colour_candidates(handle);
  for_each_fill(situation, [&](Solid* fill, bool) {
    if (!filter_has_colour(filter, method, fill->colour)) add_fill(fill, method, where, handle);
  });
  remove_focus_rules(filter);
  while (handle->colour.list.first != nullptr) {
    auto* candidate = static_cast<OSMColourFocus*>(handle->colour.list.first);
    if (candidate->method == method && (where == nullptr || loc_in_loc(&candidate->loc, where))) {
      auto* rule = new (std::nothrow) OSMColourRule(candidate, nullptr);
      if (rule != nullptr && filter->find_FocusRule(rule) == nullptr && candidate->in_loc_match(rule))
        rule->add_to_tail(&filter->focus_rules);
      else
        delete rule;
    }
    delete candidate;
  }
}
