#include "location.h"

#include "rect_compare.h"
#include "rectangles.h"

namespace {

// A location's region, or a temporary region of its rectangle that goes with this object.
class RegionOf {
 public:
  RegionOf(const RECT* r, HRGN region) : region_(region), owned_(region == nullptr) {
    if (owned_) region_ = CreateRgnIndirect(r);
  }
  explicit RegionOf(const location* loc) : RegionOf(&loc->rectangle, loc->region) {}
  ~RegionOf() {
    if (owned_) DeleteRegionObject(region_);
  }
  RegionOf(const RegionOf&) = delete;
  RegionOf& operator=(const RegionOf&) = delete;
  HRGN get() const { return region_; }

 private:
  HRGN region_;
  bool owned_;
};

void clear(location* loc) { *loc = {{0, 0, 0, 0}, nullptr}; }

// The platform's equality of rectangles, in place: detection asks it of locations many times a
// change (emptiness is rect_is_empty).
bool rects_equal(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// After a combination into loc's own region: one rectangle drops the region, more keep it.
void settle(location* loc, int kind) {
  if (kind == NULLREGION) {
    DeleteRegionObject(loc->region);
    clear(loc);
  } else if (kind == SIMPLEREGION) {
    GetRgnBox(loc->region, &loc->rectangle);
    delete_loc_region(loc);
  } else if (kind == COMPLEXREGION) {
    GetRgnBox(loc->region, &loc->rectangle);
  }
}

// The part of `a` not in `b` is empty.
BOOL region_within(HRGN a, HRGN b) {
  HRGN rest = CreateRectRgn(0, 0, 0, 0);
  if (rest == nullptr) return FALSE;
  BOOL within = CombineRgn(rest, a, b, RGN_DIFF) == NULLREGION;
  DeleteObject(rest);
  return within;
}

bool tolerant_code(int code) { return code == 2 || code == 3 || (code >= 5 && code <= 10); }

int compare_regions(const RECT* ar, HRGN a_region, bool a_as_region, const location* b, int t) {
  if (a_region == nullptr && !a_as_region && b->region == nullptr) return rect_compare_rect(ar, &b->rectangle, t);
  if (!rects_intersect(ar, &b->rectangle)) return 0;
  RegionOf ra(ar, a_region);
  RegionOf rb(b);
  HRGN common = CreateRectRgn(0, 0, 0, 0);
  if (ra.get() == nullptr || rb.get() == nullptr || common == nullptr) {
    DeleteRegionObject(common);
    return 0;
  }
  int code = 0;
  int kind = CombineRgn(common, ra.get(), rb.get(), RGN_AND);
  if (kind != NULLREGION && kind != ERROR) {
    if (EqualRgn(common, ra.get())) {
      code = EqualRgn(ra.get(), rb.get()) ? 1 : 2;
    } else {
      code = EqualRgn(common, rb.get()) ? 3 : 4;
    }
  }
  DeleteObject(common);
  if (t != 0 && code >= 2 && code <= 4) {
    int by_rectangles = rect_compare_rect(ar, &b->rectangle, t);
    if (tolerant_code(by_rectangles)) code = by_rectangles;
  }
  return code;
}

int combine(location* a, const location* b, int mode, bool shortcut) {
  if (shortcut && mode == RGN_AND && a->region == nullptr) {
    if (rect_is_empty(&a->rectangle)) return NULLREGION;
    if (b->region == nullptr) {
      RECT common;
      BOOL any = IntersectRect(&common, &a->rectangle, &b->rectangle);
      a->rectangle = any ? common : RECT{0, 0, 0, 0};
      return any ? SIMPLEREGION : NULLREGION;
    }
  }
  RegionOf rb(b);
  if (rb.get() == nullptr) return ERROR;
  if (a->region == nullptr) a->region = CreateRgnIndirect(&a->rectangle);
  if (a->region == nullptr) return ERROR;
  int kind = CombineRgn(a->region, a->region, rb.get(), mode);
  settle(a, kind);
  return kind;
}

int combine_into(HRGN region, const location* loc, int mode) {
  RegionOf other(loc);
  if (other.get() == nullptr) return ERROR;
  return CombineRgn(region, region, other.get(), mode);
}

}  // namespace

void init_loc(location* loc) { clear(loc); }
void init_loc(location* loc, const RECT* r) { *loc = {*r, nullptr}; }

void copy_loc(location* to, const location* from) {
  if (to == from) return;
  delete_loc_region(to);
  to->rectangle = from->rectangle;
  to->region = from->region != nullptr ? copy_region(from->region) : nullptr;
}

void copy_loc(location* to, const RECT* r) {
  delete_loc_region(to);
  to->rectangle = *r;
}

void copy_loc(location* to, HRGN region) {
  if (region == nullptr) {
    clear(to);
    return;
  }
  int kind = GetRgnBox(region, &to->rectangle);
  to->region = kind == COMPLEXREGION ? copy_region(region) : nullptr;
}

void move_loc(location* to, location* from) {
  if (to == from) return;
  *to = *from;
  clear(from);
}

void move_loc(location* to, HRGN* region) {
  if (*region == nullptr) {
    clear(to);
    return;
  }
  int kind = GetRgnBox(*region, &to->rectangle);
  if (kind == COMPLEXREGION) {
    to->region = *region;
  } else {
    to->region = nullptr;
    DeleteObject(*region);
  }
  *region = nullptr;
}

// Most locations hold no region: those are done with here, without the platform's call.
void delete_loc_region(location* loc) {
  if (loc->region == nullptr) return;
  DeleteRegionObject(loc->region);
  loc->region = nullptr;
}

void empty_loc(location* loc) {
  if (loc->region != nullptr) DeleteRegionObject(loc->region);
  clear(loc);
}

void offset_loc(location* loc, int dx, int dy) {
  OffsetRect(&loc->rectangle, dx, dy);
  if (loc->region != nullptr) OffsetRgn(loc->region, dx, dy);
}

void loc_box(RECT* out, const location* loc) { *out = loc->rectangle; }

HRGN copy_region(HRGN region) {
  if (region == nullptr) return nullptr;
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (copy != nullptr && CombineRgn(copy, region, nullptr, RGN_COPY) == ERROR) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

HRGN copy_region(const location* loc) {
  if (loc == nullptr) return nullptr;
  return loc->region != nullptr ? copy_region(loc->region) : CreateRgnIndirect(&loc->rectangle);
}

MY_RGNDATA* get_region(const location* loc) {
  if (loc->region != nullptr) return get_region(loc->region);
  MY_RGNDATA* data = new_rgndata(1);
  if (data == nullptr) return nullptr;
  data->rdh.nCount = 1;
  data->rdh.nRgnSize = 0;
  data->rdh.rcBound = loc->rectangle;
  rgndata_rects(data)[0] = loc->rectangle;
  return data;
}

BOOL location_empty(const location* loc) { return loc->region == nullptr && rect_is_empty(&loc->rectangle); }

BOOL pointin_loc(const POINT* p, const location* loc) {
  if (loc->region != nullptr) return PtInRegion(loc->region, p->x, p->y);
  return point_in_rect(p, &loc->rectangle);
}

BOOL rect_in_loc(const RECT* r, const location* loc) {
  if (loc->region == nullptr) return rect_in_rect(r, &loc->rectangle);
  if (!rects_intersect(r, &loc->rectangle)) return FALSE;
  RegionOf inner(r, nullptr);
  return inner.get() != nullptr && region_within(inner.get(), loc->region);
}

BOOL loc_in_loc(const location* a, const location* b) {
  if (a == b) return TRUE;
  if (!rects_intersect(&a->rectangle, &b->rectangle)) return FALSE;
  if (a->region == nullptr && b->region == nullptr) return rect_in_rect(&a->rectangle, &b->rectangle);
  RegionOf ra(a);
  RegionOf rb(b);
  return ra.get() != nullptr && rb.get() != nullptr && region_within(ra.get(), rb.get());
}

BOOL loc_equal_loc(const location* a, const location* b) {
  if (!rects_equal(a->rectangle, b->rectangle)) return FALSE;
  if (a->region == nullptr || b->region == nullptr) return a->region == b->region;
  return EqualRgn(a->region, b->region);
}

BOOL loc_intersect_hrgn(const location* loc, HRGN region) {
  if (!RectInRegion(region, &loc->rectangle)) return FALSE;
  if (loc->region == nullptr) return TRUE;
  HRGN common = CreateRectRgn(0, 0, 0, 0);
  if (common == nullptr) return FALSE;
  int kind = CombineRgn(common, loc->region, region, RGN_AND);
  DeleteObject(common);
  return kind == SIMPLEREGION || kind == COMPLEXREGION;
}

int loc_compare_loc(const location* a, const location* b, int t) {
  return compare_regions(&a->rectangle, a->region, false, b, t);
}

int rect_compare_loc(const RECT* a, const location* b, int t) { return compare_regions(a, nullptr, true, b, t); }

int loc_compare_loc_offset(const location* a, const location* b, int dx, int dy, int t) {
  if (dx == 0 && dy == 0) return loc_compare_loc(a, b, t);
  location moved = {{0, 0, 0, 0}, nullptr};
  copy_loc(&moved, b);
  offset_loc(&moved, dx, dy);
  int code = loc_compare_loc(a, &moved, t);
  empty_loc(&moved);
  return code;
}

int location_combine_loc(location* a, const location* b, int mode) { return combine(a, b, mode, true); }
int loc_diff_loc(location* a, const location* b) { return combine(a, b, RGN_DIFF, false); }

int loc_diff_rect(location* a, const RECT* r) {
  location b = {*r, nullptr};
  return combine(a, &b, RGN_DIFF, false);
}

void loc_or_rect(location* loc, const RECT* r) {
  if (loc->region == nullptr) {
    if (rect_is_empty(&loc->rectangle)) {
      loc->rectangle = *r;
      return;
    }
    if (rect_join(&loc->rectangle, r)) return;
    loc->region = CreateRgnIndirect(&loc->rectangle);
    if (loc->region == nullptr) return;
  }
  RegionOf added(r, nullptr);
  if (added.get() == nullptr) return;
  int kind = CombineRgn(loc->region, loc->region, added.get(), RGN_OR);
  if (kind == SIMPLEREGION || kind == COMPLEXREGION) settle(loc, kind);
}

int region_or_loc(HRGN region, const location* loc) { return combine_into(region, loc, RGN_OR); }
int region_and_loc(HRGN region, const location* loc) { return combine_into(region, loc, RGN_AND); }
int region_diff_loc(HRGN region, const location* loc) { return combine_into(region, loc, RGN_DIFF); }

void CombineRectWithRgn(HRGN region, int left, int top, int right, int bottom, int mode) {
  HRGN rectangle = CreateRgn(left, top, right, bottom);
  if (rectangle == nullptr) return;
  CombineRgn(region, region, rectangle, mode);
  DeleteObject(rectangle);
}

BOOL rect_touch_rgn(const RECT* r, const MY_RGNDATA* data) {
  if (data == nullptr) return FALSE;
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    if (rects_touch_strict(r, &rgndata_rects(data)[i])) return TRUE;
  }
  return FALSE;
}

BOOL rgn_touch_rgn(const MY_RGNDATA* a, const MY_RGNDATA* b) {
  if (a == nullptr) return FALSE;
  for (DWORD i = 0; i < a->rdh.nCount; ++i) {
    if (rect_touch_rgn(&rgndata_rects(a)[i], b)) return TRUE;
  }
  return FALSE;
}

BOOL rect_touch_loc(const RECT* r, const location* loc) {
  if (loc->region == nullptr) return rects_touch_strict(r, &loc->rectangle);
  MY_RGNDATA* data = get_region(loc->region);
  BOOL touches = rect_touch_rgn(r, data);
  delete_rgndata(data);
  return touches;
}

BOOL loc_touch_loc(const location* a, const location* b) {
  if (a->region == nullptr) return rect_touch_loc(&a->rectangle, b);
  if (b->region == nullptr) return rect_touch_loc(&b->rectangle, a);
  MY_RGNDATA* data = get_region(a->region);
  BOOL touches = FALSE;
  for (DWORD i = 0; data != nullptr && i < data->rdh.nCount && !touches; ++i) {
    touches = rect_touch_loc(&rgndata_rects(data)[i], b);
  }
  delete_rgndata(data);
  return touches;
}
