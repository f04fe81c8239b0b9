// The model's text rows for another program (osm_view.h): the model, its link and its record
// pump driven from the caller's thread, and the rows read from the display's character list.
#include <osm_view.h>

#include <algorithm>
#include <vector>

#include "characters.h"
#include "colour_conversion.h"
#include "container.h"
#include "content_operations.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_object.h"
#include "model_root.h"
#include "osm_handler.h"
#include "solid.h"

namespace {

// Characters this far apart or more are separate texts.
constexpr int text_gap = 2;
// The longest wait for the library's detection cycle to let the model go.
constexpr DWORD library_wait_ms = 2000;

struct ViewState {
  HWND window = nullptr;
  bool open = false;
  std::vector<OSM_VIEW_ROW> rows;
};

ViewState& view_state() {
  static ViewState state;
  return state;
}

// The colour of the filled area under a point of the display.
DWORD fill_under(int x, int y) {
  ObjectList& objects = display->objects;
  for (Object* object = objects.Locate_object_inside(x, y); object != nullptr;
       object = objects.Locate_object_inside(x, y, object))
    if (object->kind() == OBJECT_KIND_SOLID) return static_cast<Solid*>(object)->colour;
  return OSM_VIEW_NO_FILL;
}

void append(OSM_VIEW_ROW& row, WCHAR unit) {
  if (row.length + 1 >= OSM_VIEW_TEXT_UNITS) return;
  row.text[row.length++] = unit;
  row.text[row.length] = 0;
}

OSM_VIEW_ROW row_of(int baseline, const Character* first) {
  OSM_VIEW_ROW row{};
  row.baseline = baseline;
  row.left = first->left;
  row.fill_colour = fill_under(first->left + 1, baseline - 2);
  int last_end = first->left;
  for (const Character* c = first; c != nullptr; c = c->next) {
    bool after_space = row.length > 0 && row.text[row.length - 1] == u' ';
    if (row.length > 0 && !after_space && c->code != u' ' && c->left >= last_end + text_gap) append(row, u' ');
    append(row, static_cast<WCHAR>(c->code));
    last_end = std::max(last_end, c->left + c->advance);
  }
  row.right = last_end;
  return row;
}

EXTERN_C int osm_view_open(HWND window) {
  ViewState& state = view_state();
  if (state.open) return OSM_LINK_OPEN;
  if (osm_init_buffers(nullptr, nullptr, nullptr, 0) != 0) return -1;
  osm_init(0, 0, 0);
  state.window = window;
  osm_version version{};
  int opened = osm_nt_initilise(0, window, &version);
  if (opened != OSM_LINK_OPEN) {
    osm_close_buffers();
    return opened;
  }
  state.open = true;
  return OSM_LINK_OPEN;
}

void read_rows(std::vector<OSM_VIEW_ROW>& rows) {
  if (display == nullptr) return;
  flush_pending_fills(display);
  const CharacterList& list = display->characters;
  for (int baseline = 0; list.has_rows() && baseline <= list.height; ++baseline)
    if (const Character* first = list.rows[baseline]) rows.push_back(row_of(baseline, first));
}

// The model that the situation library keeps in this process: its detection thread applies the
// records, so the rows are read between its cycles, under the model's thread lock.
void read_library_rows(std::vector<OSM_VIEW_ROW>& rows) {
  HANDLE lock = nt_osm_thread_lock;
  if (!OSM_NT_running || lock == nullptr) return;
  if (WaitForSingleObject(lock, library_wait_ms) != WAIT_OBJECT_0) return;
  read_rows(rows);
  ReleaseSemaphore(lock, 1, nullptr);
}

}  // namespace

EXTERN_C int osm_view_update(void) {
  ViewState& state = view_state();
  state.rows.clear();
  if (state.open) {
    apply_all_records(state.window);
    read_rows(state.rows);
  } else {
    read_library_rows(state.rows);
  }
  return static_cast<int>(state.rows.size());
}

EXTERN_C int osm_view_row(int index, OSM_VIEW_ROW* row) {
  const std::vector<OSM_VIEW_ROW>& rows = view_state().rows;
  if (row == nullptr || index < 0 || index >= static_cast<int>(rows.size())) return -1;
  *row = rows[static_cast<size_t>(index)];
  return 0;
}

EXTERN_C void osm_view_close(void) {
  ViewState& state = view_state();
  if (state.open) {
    osm_close();
    osm_close_buffers();
  }
  state = ViewState{};
}
