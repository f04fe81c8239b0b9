#include "area.h"
#include "container.h"
#include "marker.h"
#include "model_root.h"
#include "object_list.h"
#include "rectangles.h"
#include "situation.h"
#include "situation_stages.h"

namespace {

constexpr DWORD AREA_FLAG2_CONSOLE_INSIDE = 0x1000;
constexpr DWORD AREA_FLAG2_TRACKED_CONSOLE = 0x2000;
constexpr DWORD AREA_FLAG2_CLIENT_PART = 0x200000;
constexpr DWORD LEVEL_BIT_APPLICATION = 4;
constexpr int MARKER_STEP = 4;
constexpr int MARKER_MINIMUM = 8;
constexpr int PATH_DEPTH = 64;

DWORD marker_counter = 0;

bool matching_kind(const Area* candidate, const Area* old) {
  if (candidate->type != old->type || candidate->detector != old->detector) return false;
  if (old->detector != 0) return true;
  return candidate->window == old->window &&
         (candidate->flags2 & AREA_FLAG2_CLIENT_PART) == (old->flags2 & AREA_FLAG2_CLIENT_PART);
}

bool place_matches(int code) { return code == 1 || code == 2 || code == 3; }

// A child whose rectangle does not meet the old place relates by code 0 and is passed over
// without the comparison. Without a shift the second pass would ask the first's questions
// again: it is left out.
Area* matching_child(Area* parent, const Area* old, long dx, long dy) {
  for (Area* c = parent->first_child_area(); c != nullptr; c = c->next_area())
    if (matching_kind(c, old) && rects_intersect(&c->loc.rectangle, &old->loc.rectangle) &&
        place_matches(loc_compare_loc(&c->loc, &old->loc, 0)))
      return c;
  if (dx == 0 && dy == 0) return nullptr;
  RECT moved = old->loc.rectangle;  // shifted as loc_compare_loc_offset shifts it
  OffsetRect(&moved, dx, dy);
  for (Area* c = parent->first_child_area(); c != nullptr; c = c->next_area())
    if (matching_kind(c, old) && rects_intersect(&c->loc.rectangle, &moved) &&
        place_matches(loc_compare_loc_offset(&c->loc, &old->loc, dx, dy, 0)))
      return c;
  return nullptr;
}

DWORD next_marker_number() {
  if (++marker_counter == 0) ++marker_counter;
  return marker_counter;
}

ObjectList* marker_list(Situation* situation) {
  Container* container = situation->display_container;
  return container != nullptr ? &container->overlay : nullptr;
}

bool object_in(const Object* object, const RECT& r) {
  return object->left >= r.left && object->right <= r.right && object->top >= r.top &&
         object->bottom <= r.bottom;
}

// The vertical move measured on the console's marker objects (which are destroyed), or twice
// its height negated when they do not agree.
long measure_move(ObjectList* list, const RECT& console) {
  enum { UNSET, STILL, MOVED } state = UNSET;
  POINT held = {0, 0};
  Object* object = list->first;
  while (object != nullptr) {
    Object* next = object->next;
    if (object->kind() == OBJECT_KIND_MARKER && object_in(object, console)) {
      const Marker* marker = static_cast<const Marker*>(object);
      POINT move = {object->left - marker->made_at.left, object->top - marker->made_at.top};
      bool moved = move.x != 0 || move.y != 0;
      if (state != MOVED || (move.x == held.x && move.y == held.y)) {
        held = move;
        state = moved ? MOVED : STILL;
      } else if (moved) {
        state = UNSET;
      }
      delete object;
    }
    object = next;
  }
  if (state == UNSET) return -2 * (console.bottom - console.top);
  return held.y;
}

void place_markers(ObjectList* list, const RECT& console, DWORD number) {
  long middle = (console.left + console.right) / 2;
  for (long y = console.top + MARKER_STEP; y <= console.bottom - MARKER_STEP; y += MARKER_STEP) {
    RECT at_middle = {middle, y, middle + 1, y + 1};
    RECT at_left = {console.left + MARKER_STEP, y, console.left + MARKER_STEP + 1, y + 1};
    new_Marker(&at_middle, static_cast<int32_t>(number), detect_time, list);
    new_Marker(&at_left, static_cast<int32_t>(number), detect_time, list);
  }
}

void destroy_markers(ObjectList* list) {
  Object* object = list->first;
  while (object != nullptr) {
    Object* next = object->next;
    if (object->kind() == OBJECT_KIND_MARKER) delete object;
    object = next;
  }
}

void track_console(Area* console, Situation* situation, Situation* previous, ObjectList* list) {
  const RECT& r = console->loc.rectangle;
  Area* old = previous != nullptr && previous->root != nullptr
                  ? find_area(previous->root, situation->root, console) : nullptr;
  if (old != nullptr && old->marker != 0) {
    console->marker = old->marker;
    console->marker_shift = old->marker_shift + measure_move(list, r);
  }
  if (r.right - r.left <= MARKER_MINIMUM || r.bottom - r.top <= MARKER_MINIMUM) return;
  if (console->marker == 0) console->marker = next_marker_number();
  place_markers(list, r, console->marker);
}

void find_consoles(Area* area, Situation* situation, Situation* previous, ObjectList* list,
                   Area** found) {
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    if (c->type == CONSOLE) {
      track_console(c, situation, previous, list);
      if (*found == nullptr) *found = c;
    }
    if ((c->flags2 & AREA_FLAG2_CONSOLE_INSIDE) != 0 || c->type == CONSOLE)
      find_consoles(c, situation, previous, list, found);
  }
}

}  // namespace

Area* find_area(Area* new_root, Area* old_root, Area* old_area) {
  Area* path[PATH_DEPTH];
  int depth = 0;
  for (Area* a = old_area; a != nullptr && a != old_root; a = a->parent_area()) {
    if (depth == PATH_DEPTH) return nullptr;
    path[depth++] = a;
  }
  Area* current = new_root;
  AREA_SHIFT shift = {};
  while (depth > 0 && current != nullptr) current = find_area_step(current, path[--depth], &shift);
  return current;
}

Area* find_area_step(Area* parent, const Area* old_area, AREA_SHIFT* shift) {
  Area* found = matching_child(parent, old_area, shift->dx, shift->dy);
  if (found != nullptr && (found->type_info->level_bits & LEVEL_BIT_APPLICATION) != 0) {
    shift->dx += found->loc.rectangle.left - old_area->loc.rectangle.left;
    shift->dy += found->loc.rectangle.top - old_area->loc.rectangle.top;
  }
  return found;
}

void console_stage(Situation* situation, Situation*) {
  Area* top = situation->top_window_area;
  ObjectList* list = marker_list(situation);
  if (top == nullptr || list == nullptr || (top->flags2 & AREA_FLAG2_TRACKED_CONSOLE) == 0) return;
  Situation* previous = previous_detection(situation);
  DWORD change_bits = list->change_bits;
  int markers_before = list->marker_count;
  Area* found = nullptr;
  find_consoles(top, situation, previous, list, &found);
  if (found == nullptr) destroy_markers(list);
  if (list->marker_count != markers_before || found != nullptr) {
    list->BuildIndexes();
    list->Join();
  }
  list->change_bits = change_bits;
  situation->console_area = found;
}
