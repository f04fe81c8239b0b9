// Filling an outline: the holes of an outline's bounding box are its inside; when there are
// several, the ones that do not reach the box's border are the inside, and failing those the
// border group that touches the most outline rectangles.
#include <vector>

#include "focus.h"
#include "rectangles.h"

namespace {

using Rects = std::vector<RECT>;

bool rects_join(const RECT& a, const RECT& b) {
  return rects_intersect(&a, &b) || rects_touch_strict(&a, &b);
}

// The first remaining rectangle and all that join it, taken out of `rest`.
Rects take_group(Rects& rest) {
  Rects group{rest.front()};
  rest.erase(rest.begin());
  for (size_t i = 0; i < group.size(); ++i) {
    for (size_t j = 0; j < rest.size();) {
      if (rects_join(group[i], rest[j])) {
        group.push_back(rest[j]);
        rest.erase(rest.begin() + j);
      } else {
        ++j;
      }
    }
  }
  return group;
}

bool on_border(const Rects& group, const RECT& box) {
  for (const RECT& r : group) {
    if (r.left == box.left || r.right == box.right || r.top == box.top || r.bottom == box.bottom)
      return true;
  }
  return false;
}

int outline_rects_touching(const Rects& group, const MY_RGNDATA* outline) {
  int count = 0;
  for (DWORD i = 0; i < outline->rdh.nCount; ++i) {
    const RECT& piece = rgndata_rects(outline)[i];
    for (const RECT& r : group) {
      if (rects_join(r, piece)) {
        ++count;
        break;
      }
    }
  }
  return count;
}

void unite(location* where, const Rects& group) {
  for (const RECT& r : group) loc_or_rect(where, &r);
}

Rects rects_of(const location* loc) {
  Rects rects;
  MY_RGNDATA* data = get_region(loc);
  if (data == nullptr) return rects;
  rects.assign(rgndata_rects(data), rgndata_rects(data) + data->rdh.nCount);
  delete_rgndata(data);
  return rects;
}

// Steps 2 to 7 on outline data that the caller frees.
bool fill_from_outline(MY_RGNDATA** data, location* where, int mode, location* gaps) {
  if (gaps != nullptr && !location_empty(gaps)) {
    int kind = location_combine_loc(where, gaps, RGN_OR);
    empty_loc(gaps);
    if (kind != COMPLEXREGION) return false;
    delete_rgndata(*data);
    *data = get_region(where);
    if (*data == nullptr) return false;
  }
  RECT box = where->rectangle;
  location holes;
  init_loc(&holes, &box);
  int kind = loc_diff_loc(&holes, where);
  if (kind == SIMPLEREGION) {
    delete_loc_region(where);
    init_loc(where, mode == 0 ? &holes.rectangle : &box);
    return true;
  }
  if (kind != COMPLEXREGION) {
    delete_loc_region(&holes);
    return false;
  }
  Rects rest = rects_of(&holes);
  delete_loc_region(&holes);
  if (mode == 0) empty_loc(where);
  bool interior_found = false;
  bool united = false;
  Rects best_border;
  int best_score = -1;
  while (!rest.empty()) {
    Rects group = take_group(rest);
    if (!on_border(group, box)) {
      unite(where, group);
      interior_found = united = true;
    } else if (!interior_found) {
      int score = outline_rects_touching(group, *data);
      if (score > best_score) {
        best_score = score;
        best_border = group;
      }
    }
  }
  if (!interior_found && !best_border.empty()) {
    unite(where, best_border);
    united = true;
  }
  return united;
}

}  // namespace

bool fill_outline(MY_RGNDATA** data, location* where, int mode, location* gaps) {
  if (*data == nullptr) return false;
  bool filled = (*data)->rdh.nCount >= 3 && fill_from_outline(data, where, mode, gaps);
  delete_rgndata(*data);
  *data = nullptr;
  return filled;
}
