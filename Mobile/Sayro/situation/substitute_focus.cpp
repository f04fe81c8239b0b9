// The focus the reader makes when detection found none: a colour focus of the reader's own
// class over the window (or the focus area hint), or a beam that follows the previous beam
// focus down a list whose group stayed the same.
#include "area.h"
#include "focus_classes.h"
#include "reader_situation.h"
#include "situation.h"

namespace {

constexpr DWORD SUBSTITUTE_METHOD = 3;
constexpr DWORD SUBSTITUTE_COLOUR = 0x808080;
constexpr DWORD BEAM_METHOD = 1;
constexpr DWORD BEAM_COMPARE_TYPE = 1;
constexpr DWORD SUBSTITUTE_FLAG = 0x1;
constexpr DWORD NO_SECOND_AREA_FLAG = 0x80;

// The reader's substitute: a colour focus whose only difference is its destructor.
class SubstituteFocus : public OSMColourFocus {
 public:
  explicit SubstituteFocus(const location* where)
      : OSMColourFocus(SUBSTITUTE_METHOD, where, SUBSTITUTE_COLOUR) {}
  ~SubstituteFocus() override = default;
};

Focus* colour_substitute(const location* where, Area* area, Area* second_area) {
  location none = {};
  auto* focus = new SubstituteFocus(where != nullptr ? where : &none);
  if (focus == nullptr) return nullptr;
  focus->area = area;
  focus->object_area = second_area;
  return focus;
}

// The child whose top edge lies furthest down; ties go to the smaller right edge.
Area* lowest_child(Area* area) {
  Area* lowest = nullptr;
  for (auto* child = static_cast<Area*>(area->first_child); child != nullptr;
       child = static_cast<Area*>(child->next)) {
    const RECT& r = child->loc.rectangle;
    if (lowest == nullptr || r.top > lowest->loc.rectangle.top ||
        (r.top == lowest->loc.rectangle.top && r.right < lowest->loc.rectangle.right))
      lowest = child;
  }
  return lowest;
}

// A copy of the previous beam over a one-pixel column at the child's right edge. The caret
// regions belong to the other situation's model and are not carried over.
Focus* beam_after(Focus* previous_beam, Area* hint, Area* child) {
  auto* beam = new OSMBeamFocus(static_cast<OSMBeamFocus*>(previous_beam), nullptr);
  if (beam == nullptr) return nullptr;
  beam->first_region = beam->last_region = nullptr;
  const RECT& r = child->loc.rectangle;
  RECT column = {r.right - 1, r.top, r.right, r.bottom};
  copy_loc(&beam->loc, &column);
  beam->area = hint;
  beam->object_area = child;
  return beam;
}

}  // namespace

void ReaderSituation::make_substitute_focus() {
  Area* window = current_info.window_area;
  Area* hint = situation->console_area;  // the focus area hint
  Focus* focus = nullptr;
  if (hint == nullptr) {
    if (window != nullptr && window == situation->top_window_area &&
        !location_empty(&situation->focus_window_loc)) {
      focus = colour_substitute(&situation->focus_window_loc, window, nullptr);
      // The popup-top flag stands for the menu flag word of the situation.
      if (focus != nullptr && !(situation->flags & SITUATION_POPUP_TOP)) {
        if (window->type == MENU)
          focus->object_area = window;
        else
          focus->state |= NO_SECOND_AREA_FLAG;
      }
    } else {
      focus = colour_substitute(window != nullptr ? &window->loc : nullptr, window, window);
      if (focus != nullptr) {
        current_info.focus_kind = FOCUS_KIND_AREA;
        current_info.inner_window_area = current_info.top_window_area = window;
        current_info.focus_area = window;
        copy_loc(&current_info.loc, &focus->loc);
      }
    }
  } else {
    current_info.inner_window_area = current_info.top_window_area = window;
    current_info.focus_area = hint;
    Area* old_area = previous != nullptr ? previous->current_info.focus_area : nullptr;
    Focus* old_focus = previous != nullptr ? previous->chosen_focus : nullptr;
    Area* child = lowest_child(hint);
    if (hint->marker != 0 && old_area != nullptr && old_area->marker == hint->marker &&
        old_focus != nullptr && old_focus->method == BEAM_METHOD &&
        old_focus->CompareType() == BEAM_COMPARE_TYPE && child != nullptr)
      focus = beam_after(old_focus, hint, child);
    else
      focus = colour_substitute(&hint->loc, window, window);
  }
  if (focus == nullptr) return;
  focus->state |= SUBSTITUTE_FLAG;
  substitute_focus = chosen_focus = focus;
}
