// Finishing the symbol candidates of the frame pass: an arrow inside a raised button makes the
// button a symbol button that takes the arrow's states; any other arrow is a symbol.
#include "heap_strings.h"
#include "shape_info.h"
#include "shape_probes.h"
#include "shape_tree.h"
#include "wininfo.h"

namespace {

constexpr int BUTTON_MARGIN = 6;

long area_of(const DETINFO* record) {
  RECT box;
  loc_box(&box, &record->loc);
  return (box.right - box.left) * (box.bottom - box.top);
}

// The button that carries the symbol: a raised button near the symbol's rectangle.
SHAPEINFO* carrying_button(WININFO* window, const SHAPEINFO* symbol) {
  const RECT& r = symbol->loc.rectangle;
  DETINFO* record = innermost_record_at(window, symbol, POINT{r.left - 1, r.top - 1});
  if (record == nullptr || record->detector() != DETECTOR_SHAPE) return nullptr;
  auto* button = static_cast<SHAPEINFO*>(record);
  if (button->kind != SHAPE_BUTTON) return nullptr;
  RECT grown = r;
  InflateRect(&grown, BUTTON_MARGIN, BUTTON_MARGIN);
  RECT box;
  loc_box(&box, &button->loc);
  RECT meet;
  IntersectRect(&meet, &box, &grown);
  return EqualRect(&meet, &box) ? button : nullptr;
}

// The button takes the symbol's whole value block (its label as its own copy).
void take_symbol_values(SHAPEINFO* button, const SHAPEINFO* symbol) {
  WCHAR* label = button->values.label;
  button->values = symbol->values;
  button->values.label = label;
  NewString_CopyNULL(&button->values.label, symbol->values.label);
}

void finish_window_symbols(WININFO* window) {
  DETINFO* record = window->first_child_record();
  while (record != nullptr) {
    DETINFO* next = record->next_record();
    auto* symbol = static_cast<SHAPEINFO*>(record);
    if (record->detector() == DETECTOR_SHAPE && symbol->kind == SHAPE_SYMBOL_CANDIDATE) {
      SHAPEINFO* button = carrying_button(window, symbol);
      if (button != nullptr) {
        button->kind = SHAPE_SYMBOL_BUTTON;
        symbol->values.states[SHAPE_STATE_SYMBOL] = 0;
        take_symbol_values(button, symbol);
        delete symbol;
      } else {
        symbol->kind = SHAPE_SYMBOL;
        symbol->values.states[SHAPE_STATE_BUTTON] = 0;
      }
    }
    record = next;
  }
}

}  // namespace

// The smallest of the innermost records that hold the point: the shapes are not nested yet.
DETINFO* innermost_record_at(WININFO* window, const DETINFO* except, POINT point) {
  DETINFO_LIST* head = nullptr;
  DETINFO_LIST* tail = nullptr;
  window->Find(&head, &tail, &point);
  DETINFO* found = nullptr;
  for (DETINFO_LIST* item = head; item != nullptr; item = static_cast<DETINFO_LIST*>(item->next)) {
    DETINFO* record = item->record;
    if (record == window || record == except) continue;
    if (found == nullptr || area_of(record) < area_of(found)) found = record;
  }
  free_detinfo_list(&head, &tail);
  return found;
}

void finish_symbols() {
  SHAPEHANDLE* handle = shape_state.handle;
  if (handle == nullptr || handle->root == nullptr) return;
  for (WININFO* window = handle->root->first_child_window(); window != nullptr; window = window->next_window())
    finish_window_symbols(window);
}
