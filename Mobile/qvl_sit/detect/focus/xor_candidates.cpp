// Inverted and outline candidates from the inverting blits of the display: each inverted
// rectangle (joined with touching ones of the same kind) is offered as a region and as a
// focus; thin blits are lines that join, across gaps of up to 2 pixels, into frames whose
// inside becomes an outline candidate.
#include <rectangles.h>
#include <rop_classes.h>

#include <new>

#include "bitmap.h"
#include "container.h"
#include "focus_classes.h"
#include "focus_rule_searches.h"
#include "shape_detector.h"
#include "situation.h"

namespace {

constexpr DWORD COLLECT_DSTINVERT = 1;
constexpr DWORD COLLECT_PATINVERT = 2;
constexpr BYTE DSTINVERT_ROP = 0x55;
constexpr BYTE PATINVERT_ROP = 0x5A;
constexpr unsigned long INVERT_REGION_METHOD = 4;
constexpr unsigned long INVERT_FOCUS_METHOD = 5;
constexpr unsigned long OUTLINE_METHOD = 0;
constexpr long LINE_THICKNESS_LIMIT = 3;
constexpr long GAP_TOLERANCE = 2;

bool touch_or_overlap(const RECT& a, const RECT& b) {
  return rects_intersect(&a, &b) || rects_touch(&a, &b);
}

bool locations_touch(const location* a, const location* b) {
  return loc_touch_loc(a, b) || loc_compare_loc(a, b, 0) != 0;
}

void add_inverted_candidate(SHAPEHANDLE* handle, Bitmap* blit, const RECT& r) {
  auto* candidate = new OSMInvertFocus(INVERT_REGION_METHOD, &handle->invert.list);
  if (candidate == nullptr) return;
  copy_loc(&candidate->loc, &r);
  candidate->colour = blit->colour;
  candidate->rop = blit->rop;
  candidate->source = blit;
  for (Focus* earlier = candidate->Prev(); earlier != nullptr;) {
    auto* other = static_cast<OSMInvertFocus*>(earlier);
    if (other->method == candidate->method && other->colour == candidate->colour &&
        other->rop == candidate->rop && locations_touch(&other->loc, &candidate->loc)) {
      location_combine_loc(&candidate->loc, &other->loc, RGN_OR);
      delete other;
      earlier = candidate->Prev();
    } else {
      earlier = earlier->Prev();
    }
  }
}

// Lines lying one on the other over more than 2 pixels (a bar two lines thick) stay apart.
bool lie_on_each_other(const RECT& a, const RECT& b, long t) {
  bool wide = rect_width(&a) > 2 * t && rect_width(&b) > 2 * t;
  if (wide && (a.top == b.bottom || b.top == a.bottom) && a.left + 1 < b.right - 1 &&
      b.left + 1 < a.right - 1)
    return true;
  bool tall = rect_height(&a) > 2 * t && rect_height(&b) > 2 * t;
  return tall && (a.left == b.right || b.left == a.right) && a.top + 1 < b.bottom - 1 &&
         b.top + 1 < a.bottom - 1;
}

// Extends line x by the tolerance towards y (left or right for a horizontal line, up or down
// for a vertical one); on a meeting the extension, clipped to both lines' box, is the gap.
bool extension_meets(const RECT& x, const RECT& y, long t, RECT* gap) {
  RECT tries[4];
  int count = 0;
  if (rect_height(&x) == t) {
    tries[count++] = {x.left - GAP_TOLERANCE, x.top, x.left, x.bottom};
    tries[count++] = {x.right, x.top, x.right + GAP_TOLERANCE, x.bottom};
  }
  if (rect_width(&x) == t) {
    tries[count++] = {x.left, x.top - GAP_TOLERANCE, x.right, x.top};
    tries[count++] = {x.left, x.bottom, x.right, x.bottom + GAP_TOLERANCE};
  }
  RECT box = x;
  rect_union(&box, &y);
  for (int i = 0; i < count; ++i) {
    if (!touch_or_overlap(tries[i], y)) continue;
    IntersectRect(gap, &tries[i], &box);
    return true;
  }
  return false;
}

// Whether two line rectangles of thickness t join; a gap that closes them is added to `gaps`.
bool line_rects_join(const RECT& a, const RECT& b, long t, location* gaps) {
  if (lie_on_each_other(a, b, t)) return false;
  if (touch_or_overlap(a, b)) return true;
  RECT gap;
  if (!extension_meets(a, b, t, &gap) && !extension_meets(b, a, t, &gap)) return false;
  if (!IsRectEmpty(&gap)) loc_or_rect(gaps, &gap);
  return true;
}

bool lines_join(OSMContourFocus* a, OSMContourFocus* b) {
  if (a->method != b->method || a->rop != b->rop || a->thickness != b->thickness) return false;
  if (!(rop_class_of(static_cast<BYTE>(a->rop)) & ROP_USES_PATTERN) && a->colour != b->colour)
    return false;
  if (a->outline == nullptr || b->outline == nullptr) return false;
  // Every pair of rectangles that joins adds its gap: a frame joined at one corner must still
  // be closed at the others.
  const RECT* ra = rgndata_rects(a->outline);
  const RECT* rb = rgndata_rects(b->outline);
  bool joined = false;
  for (DWORD i = 0; i < a->outline->rdh.nCount; ++i) {
    for (DWORD j = 0; j < b->outline->rdh.nCount; ++j) {
      if (line_rects_join(ra[i], rb[j], static_cast<long>(a->thickness), &a->gaps)) joined = true;
    }
  }
  return joined;
}

void absorb_line(OSMContourFocus* line, OSMContourFocus* other) {
  location_combine_loc(&line->loc, &other->loc, RGN_OR);
  location_combine_loc(&line->gaps, &other->gaps, RGN_OR);
  delete_rgndata(line->outline);
  line->outline = get_region(&line->loc);
  if (line->colour != other->colour) line->colour = COLOUR_MIXED;
  delete other;
}

void add_outline_line(SHAPEHANDLE* handle, Bitmap* blit, const RECT& r, long thickness) {
  auto* line = new OSMContourFocus(OUTLINE_METHOD, &handle->contour.list);
  if (line == nullptr) return;
  copy_loc(&line->loc, &r);
  line->colour = blit->colour;
  line->rop = blit->rop;
  line->thickness = static_cast<DWORD>(thickness);
  line->source = blit;
  line->outline = get_region(&line->loc);
  for (Focus* earlier = line->Prev(); earlier != nullptr;) {
    auto* other = static_cast<OSMContourFocus*>(earlier);
    if (lines_join(line, other)) {
      absorb_line(line, other);
      earlier = line->Prev();
    } else {
      earlier = earlier->Prev();
    }
  }
}

void take_blit(SHAPEHANDLE* handle, Bitmap* blit, DWORD bits) {
  BYTE rop = static_cast<BYTE>(blit->rop);
  if (!(rop_class_of(rop) & ROP_XORS_DESTINATION)) return;
  RECT r = blit->rect();
  if (rop == DSTINVERT_ROP && (bits & COLLECT_DSTINVERT)) loc_or_rect(&handle->inverted, &r);
  if (rop == PATINVERT_ROP && (bits & COLLECT_PATINVERT)) loc_or_rect(&handle->pattern_inverted, &r);
  add_inverted_candidate(handle, blit, r);
  long width = rect_width(&r), height = rect_height(&r);
  if (width < LINE_THICKNESS_LIMIT) add_outline_line(handle, blit, r, width);
  if (height < LINE_THICKNESS_LIMIT && height != width) add_outline_line(handle, blit, r, height);
}

void take_blits(SHAPEHANDLE* handle, ObjectList* objects, DWORD bits) {
  for (Object* object = objects->GetFirst(); object != nullptr; object = object->next) {
    if (object->kind() == OBJECT_KIND_BLIT) take_blit(handle, static_cast<Bitmap*>(object), bits);
  }
}

// Outlines that enclose no inside go; the others' location becomes the inside.
void keep_closed_outlines(SHAPEHANDLE* handle) {
  for (List3* e = handle->contour.list.first; e != nullptr;) {
    List3* following = e->next;
    auto* outline = static_cast<OSMContourFocus*>(e);
    if (!fill_outline(&outline->outline, &outline->loc, 0, &outline->gaps)) delete outline;
    e = following;
  }
}

void offer_inverted_as_foci(SHAPEHANDLE* handle) {
  List3* last = handle->invert.list.last;
  for (List3* e = handle->invert.list.first; e != nullptr; e = e->next) {
    auto* candidate = static_cast<OSMInvertFocus*>(e);
    if (candidate->method == INVERT_REGION_METHOD) {
      auto* focus = new OSMInvertFocus(candidate, &handle->invert.list);
      if (focus != nullptr) focus->method = INVERT_FOCUS_METHOD;
    }
    if (e == last) break;
  }
}

}  // namespace

void build_xor_candidates(Situation* situation, DWORD bits) {
  SHAPEHANDLE* handle = situation->shape_handle;
  Container* display_container = situation->display_container;
  if (handle == nullptr || display_container == nullptr) return;
  take_blits(handle, &display_container->overlay, bits);
  take_blits(handle, &display_container->objects, bits);
  keep_closed_outlines(handle);
  offer_inverted_as_foci(handle);
}
