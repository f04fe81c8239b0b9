// The dialog data of an area: taken from the window record that holds it, found once and
// cached in the area.
#include "area.h"

namespace {

// The window detector installs this access (fill_window_stages); until then no dialog data
// are found.
WINDOW_RECORD_ACCESS record_access = {nullptr, nullptr, nullptr, nullptr};

bool has_record_access() {
  return record_access.window_location != nullptr && record_access.first_child != nullptr &&
         record_access.next_sibling != nullptr && record_access.dialog_data != nullptr;
}

struct Found {
  WININFO* record;
  DWORD exact;
};

Found search_children(WININFO* record, const location* where);

// The record of the window tree under `record` that holds the location, by the relation of
// the location to each record's window.
Found search_window_tree(WININFO* record, const location* where) {
  const location* window = record_access.window_location(record);
  int relation = window != nullptr ? loc_compare_loc(where, window, 2) : 0;
  switch (relation) {
    case 1:  // equal
    case 5: case 6: case 7: case 8:  // nearly equal, or overlapping most of both
      return {record, 1};
    case 2: {  // inside the window
      Found child = search_children(record, where);
      return child.record != nullptr ? child : Found{record, 0};
    }
    case 4: case 9: case 10:
      return search_children(record, where);
    default:
      return {nullptr, 0};
  }
}

Found search_children(WININFO* record, const location* where) {
  for (WININFO* child = record_access.first_child(record); child != nullptr;
       child = record_access.next_sibling(child)) {
    Found found = search_window_tree(child, where);
    if (found.record != nullptr) return found;
  }
  return {nullptr, 0};
}

}  // namespace

void set_window_record_access(const WINDOW_RECORD_ACCESS* access) {
  record_access = access != nullptr ? *access : WINDOW_RECORD_ACCESS{};
}

void Area::get_dialog_data(DIALOG_DATA* data) {
  if (!has_record_access()) return;
  if (window_info == nullptr) {
    if (window_record != nullptr) {
      window_info = window_record;
    } else {
      const location* where = seen_location();
      for (Area* ancestor = parent_area(); ancestor != nullptr;
           ancestor = ancestor->parent_area()) {
        if (ancestor->window_record == nullptr) continue;
        if (where == nullptr) {
          window_info = ancestor->window_record;
          break;
        }
        Found found = search_window_tree(ancestor->window_record, where);
        if (found.record != nullptr) {
          window_info = found.record;
          window_exact = found.exact;
          break;
        }
        window_info = ancestor->window_record;
      }
    }
  }
  if (window_info == nullptr) return;
  record_access.dialog_data(window_info, data);
  if (window_exact == 0) {
    const location* where = visibility == AREA_PARTLY_VISIBLE ? &visible_loc : &loc;
    data->origin_x = where->rectangle.left;
    data->origin_y = where->rectangle.top;
  }
}
