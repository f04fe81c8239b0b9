#include "area.h"
#include "area_tree.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "detinfo.h"
#include "situation.h"
#include "situation_stages.h"

namespace {

constexpr DWORD LEVEL_BIT_TEXT = 0x2000;
constexpr DWORD AREA_FLAG2_DOM_OUTER = 0x8000;
constexpr DWORD AREA_FLAG2_DOM_INNER = 0x10000;
constexpr DWORD AREA_FLAG2_DOM_OWN = 0x1000000;
constexpr DWORD AREA_FLAG2_SCROLL_INSIDE = 0x4000;
constexpr DWORD DOM_CONTAINER_FLAGS = 0x2000030;
constexpr DWORD FILTER_FLAG_TRACK_SCROLL = 32;
constexpr DWORD VIRTUAL_OBJECT_DETECTOR = 4;

// The repeat directions asked for: bits 0/1 left/right, 2/3 up/down.
DWORD repeat_directions(const DetRuleTarget* target) {
  const VirtualObject* object = target->record.virtual_object;
  DWORD asked = object != nullptr ? object->repeat : 0;
  DWORD directions = 0;
  if (asked & 1) directions |= 3;
  if (asked & 2) directions |= 12;
  return directions;
}

// Makes, fits and inserts one virtual object moved by (dx, dy); its rectangle goes to *out.
// False when the object was destroyed at once (empty, or a text level without text).
bool place_object(Area* area, DetRuleTarget* target, DetRule* rule, long dx, long dy,
                  RECT* out) {
  Area* object = new Area(area);
  if (object == nullptr) return false;
  virtual_object_area(object, target, area, dx, dy, out);
  object->detector = VIRTUAL_OBJECT_DETECTOR;
  object->detection_info = area->detection_info;
  object->placing_record = area->detection_info;
  object->rule = rule;
  if (location_empty(&object->loc) ||
      ((object->type_info->level_bits & LEVEL_BIT_TEXT) != 0 && object->text == nullptr)) {
    delete_Area(&object);
    return false;
  }
  fit_virtual_area(area, object);
  insert_area(area, &object);
  return true;
}


bool inside_edges(const RECT& r, const RECT& parent, int step_x, int step_y) {
  if (step_x < 0) return r.left >= parent.left;
  if (step_x > 0) return r.right <= parent.right;
  if (step_y < 0) return r.top >= parent.top;
  return r.bottom <= parent.bottom;
}

void repeat_vertically(Area* area, DetRuleTarget* target, DetRule* rule, const RECT& first,
                       long dx, DWORD directions) {
  const RECT& parent = area->loc.rectangle;
  long height = first.bottom - first.top;
  for (int sign = -1; sign <= 1; sign += 2) {
    if ((directions & (sign < 0 ? 4 : 8)) == 0 || height <= 0) continue;
    for (long dy = sign * height;; dy += sign * height) {
      RECT moved = first;
      OffsetRect(&moved, dx, dy);
      if (!inside_edges(moved, parent, 0, sign)) break;
      RECT out;
      place_object(area, target, rule, dx, dy, &out);
    }
  }
}

void repeat_object(Area* area, DetRuleTarget* target, DetRule* rule, const RECT& first) {
  DWORD directions = repeat_directions(target);
  if (directions == 0) return;
  const RECT& parent = area->loc.rectangle;
  long width = first.right - first.left;
  bool both_vertical = (directions & 12) == 12;
  for (int sign = -1; sign <= 1; sign += 2) {
    if ((directions & (sign < 0 ? 1 : 2)) == 0 || width <= 0) continue;
    for (long dx = sign * width;; dx += sign * width) {
      RECT moved = first;
      OffsetRect(&moved, dx, 0);
      if (!inside_edges(moved, parent, sign, 0)) break;
      RECT out;
      place_object(area, target, rule, dx, 0, &out);
      if (both_vertical) repeat_vertically(area, target, rule, first, dx, directions);
    }
  }
  repeat_vertically(area, target, rule, first, 0, directions);
}

void objects_of_area(Area* area, Situation* situation) {
  const DETECTION_STAGES& stages = detection_stages();
  Detect_Atlas* map = area->detection_info != nullptr ? area->detection_info->map : nullptr;
  if (map == nullptr || stages.find_SitDetRule == nullptr) return;
  DetRule* rule = stages.find_SitDetRule(map, area);
  if (rule == nullptr) return;
  DetRule* base = reinterpret_cast<DetRule*>(rule);
  for (DetRuleTarget* t = base->first_target(); t != nullptr; t = t->next_target()) {
    if (!target_context_matches(t, area, map, situation->right_to_left)) continue;
    RECT first = {};
    if (place_object(area, t, rule, 0, 0, &first)) repeat_object(area, t, rule, first);
  }
}

void virtual_objects_below(Area* area, Situation* situation) {
  for (Area* c = area->first_child_area(); c != nullptr;) {
    Area* next = c->next_area();
    virtual_objects_below(c, situation);
    c = next;
  }
  objects_of_area(area, situation);
}

Area* dom_container(Area* area, DWORD flags2) {
  Area* container = new Area(area);
  if (container == nullptr) return nullptr;
  container->SetType(CONTAINER);
  Detect_Atlas* map = area->filter != nullptr ? area->filter->map : nullptr;
  DetectFilter* filter = map != nullptr ? map->get_default_filter(CONTAINER) : nullptr;
  if (filter != nullptr) container->filter = filter->Open();
  container->flags |= DOM_CONTAINER_FLAGS;
  container->flags2 |= flags2;
  set_area_application(container, area->application);
  container->detector = VIRTUAL_OBJECT_DETECTOR;
  copy_loc(&container->loc, &area->loc);
  return container;
}

void take_first_children(Area* container, const Area* area) {
  for (int order = 0; order < 2; ++order) {
    container->links[order].line_start = container;
    container->links[order].first_child = area->links[order].first_child;
  }
}

void wrap_dom_area(Area* area, Situation* situation) {
  const DETECTION_STAGES& stages = detection_stages();
  if ((situation->flags & SITUATION_POPUP_TOP) != 0 && stages.own_or_agent_application != nullptr &&
      stages.own_or_agent_application(area) != 0)
    area->flags2 |= AREA_FLAG2_DOM_OWN;
  Area* outer = dom_container(area, AREA_FLAG2_DOM_OUTER);
  if (outer == nullptr) return;
  if (area->first_child != nullptr) area->first_child->add_group_to_tail(outer);
  outer->add_to_tail(area);
  take_first_children(outer, area);
  Area* inner = dom_container(area, AREA_FLAG2_DOM_INNER);
  if (inner == nullptr) return;
  inner->add_to_tail(area);
  take_first_children(inner, area);
  for (int order = 0; order < 2; ++order) area->links[order].first_child = inner;
}

void dom_walk(Area* area, Situation* situation) {
  if ((area->flags2 & AREA_FLAG2_DOM_OUTER) == 0 && area->filter != nullptr &&
      area->filter->is_dom())
    wrap_dom_area(area, situation);
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) dom_walk(c, situation);
}

void scroll_walk(Area* area, Situation* situation, Situation* previous) {
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    if (c->filter != nullptr && (c->filter->record.flags & FILTER_FLAG_TRACK_SCROLL) != 0) {
      Area* old = find_area(previous->root, situation->root, c);
      detection_stages().determine_scroll(c, old);
    }
    if ((c->flags2 & AREA_FLAG2_SCROLL_INSIDE) != 0) scroll_walk(c, situation, previous);
  }
}

}  // namespace

Situation* previous_detection(Situation* situation) {
  for (List2* s = situation->prev; s != nullptr; s = s->prev)
    if ((static_cast<Situation*>(s)->flags & SITUATION_DETECTION) != 0)
      return static_cast<Situation*>(s);
  return nullptr;
}

void virtual_object_stage(Situation* situation) {
  if (situation->root != nullptr) virtual_objects_below(situation->root, situation);
}

void dom_stage(Situation* situation) {
  const DETECTION_STAGES& stages = detection_stages();
  if (stages.clear_apply_flags != nullptr) stages.clear_apply_flags();
  if (situation->root != nullptr) dom_walk(situation->root, situation);
}

void scroll_stage(Situation* situation) {
  Area* top = situation->top_window_area;
  if (top == nullptr || (top->flags2 & AREA_FLAG2_SCROLL_INSIDE) == 0) return;
  Situation* previous = previous_detection(situation);
  if (previous == nullptr || previous->root == nullptr ||
      detection_stages().determine_scroll == nullptr)
    return;
  scroll_walk(top, situation, previous);
}
