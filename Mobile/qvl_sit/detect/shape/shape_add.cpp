// Adding one shape: the shape window that receives it, the size checks by kind, and where the
// record goes (the window's tree or one of its side lists).
#include <new>

#include "detect_atlas.h"
#include "detection_records.h"
#include "rect_compare.h"
#include "shape_detector.h"
#include "shape_info.h"
#include "wininfo.h"

namespace {

constexpr int RECT_INSIDE_NEARLY_FILLING = 6;
constexpr int BUTTON_BORDER_TOLERANCE = 2;

// The shape window that takes the rectangle; null refuses it.
WININFO* receiving_window(const RECT* rect) {
  WININFO* current = shape_state.window;
  if (current == nullptr) return nullptr;
  if (current->level != 0) return rect_in_loc(rect, &current->loc) ? current : nullptr;
  for (WININFO* w = current->first_child_window(); w != nullptr; w = w->next_window()) {
    if (!shape_detector_on(w->map)) return nullptr;
    if (rect_in_loc(rect, &w->loc)) return w;
  }
  return nullptr;
}

bool size_allowed(const RECT* rect, DWORD kind, const WININFO* window) {
  long w = rect->right - rect->left;
  long h = rect->bottom - rect->top;
  switch (kind) {
    case SHAPE_GROUP:
      return w >= 40 && h >= 20;
    case SHAPE_BUTTON:
      // A button that fills its window but for a border of up to 4 pixels is the window.
      return rect_compare_loc(rect, &window->loc, BUTTON_BORDER_TOLERANCE) != RECT_INSIDE_NEARLY_FILLING;
    case SHAPE_PANEL:
      return w >= 16 && h >= 8;
    case SHAPE_OPEN_BOX: {
      WORD sheet = shape_settings(window->map).sheet;
      return sheet != 1 && sheet != 5;
    }
    case SHAPE_GRAPHIC:
      return w >= 3 && h >= 3;
    default:
      return true;
  }
}

bool placed_first(DWORD kind) {
  switch (kind) {
    case SHAPE_GROUP:
    case SHAPE_TAB_PAGE:
    case SHAPE_TAB_SHEET:
    case SHAPE_HEADING_TABLE:
    case SHAPE_HEADING:
    case SHAPE_TABLE:
      return true;
    default:
      return false;
  }
}

// Panels stay sorted by top, then left.
void insert_panel(WININFO* window, SHAPEINFO* panel) {
  auto** link = reinterpret_cast<SHAPEINFO**>(&window->side_lists[SIDE_PANELS]);
  const RECT& r = panel->loc.rectangle;
  while (*link != nullptr) {
    const RECT& other = (*link)->loc.rectangle;
    if (other.top > r.top || (other.top == r.top && other.left > r.left)) break;
    link = &(*link)->side_next;
  }
  panel->side_next = *link;
  *link = panel;
}

void push_graphic(WININFO* window, SHAPEINFO* graphic) {
  graphic->side_next = side_list(window, SIDE_GRAPHICS);
  window->side_lists[SIDE_GRAPHICS] = graphic;
}

SHAPEINFO* make_record(WININFO* window, const RECT* rect, DWORD kind) {
  bool in_tree = kind != SHAPE_PANEL && kind != SHAPE_GRAPHIC;
  auto* shape = new SHAPEINFO(in_tree && !placed_first(kind) ? window : nullptr, window->map_count);
  if (shape == nullptr) return nullptr;
  if (in_tree && placed_first(kind)) shape->add_to_head(window);
  shape->kind = kind;
  copy_loc(&shape->loc, rect);
  if (kind == SHAPE_PANEL) insert_panel(window, shape);
  else if (kind == SHAPE_GRAPHIC) push_graphic(window, shape);
  return shape;
}

}  // namespace

SHAPEINFO* add_shape(const RECT* rect, DWORD kind, BYTE button, BYTE selected, BYTE symbol,
                     const POINT* point) {
  WININFO* window = receiving_window(rect);
  if (window == nullptr || !size_allowed(rect, kind, window)) return nullptr;
  ++shape_state.shapes_added;
  SHAPEINFO* shape = make_record(window, rect, kind);
  if (shape == nullptr) return nullptr;
  shape->values.states[SHAPE_STATE_BUTTON] = button;
  shape->values.states[SHAPE_STATE_SELECTED] = selected;
  shape->values.states[SHAPE_STATE_SYMBOL] = symbol;
  shape->map = window->map;
  if (window->application != nullptr) {
    hold_process_entry(window->application);
    shape->process = window->application;
  }
  if (point != nullptr) shape->point = *point;
  return shape;
}
