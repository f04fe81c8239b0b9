// The highlight shapes, built from rectangles with the platform's region calls.
#include "highlight_shapes.h"

#include <algorithm>

#include "compatibility.h"

namespace {

constexpr LONG POINTER_GAP = 64;  // the gap of pointer shape 1
constexpr int POLYGON_WINDING = 2;  // the fill mode of the beam markers

// Null for an empty rectangle, so that "no region" has one form.
HRGN rect_region(LONG left, LONG top, LONG right, LONG bottom) {
  if (left >= right || top >= bottom) return nullptr;
  return CreateRectRgn(left, top, right, bottom);
}

HRGN rect_region(const RECT& r) { return rect_region(r.left, r.top, r.right, r.bottom); }

RECT grown(const RECT& r, LONG by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

RECT clipped_to_screen(const RECT& r, USABLE_SCREEN screen) {
  return RECT{std::max(r.left, 0L), std::max(r.top, 0L), std::min(r.right, screen.width),
              std::min(r.bottom, screen.height)};
}

// A ring: r grown by outer less r grown by inner.
HRGN ring(const RECT& r, LONG inner, LONG outer) {
  return combine_regions(rect_region(grown(r, outer)), rect_region(grown(r, inner)), RGN_DIFF);
}

// A vertical bar `width` wide from x - width / 2 over the screen's height.
HRGN vertical_bar(LONG x, LONG width, USABLE_SCREEN screen) {
  return rect_region(x - width / 2, 0, x - width / 2 + width, screen.height);
}

HRGN horizontal_bar(LONG y, LONG width, USABLE_SCREEN screen) {
  return rect_region(0, y - width / 2, screen.width, y - width / 2 + width);
}

// Four arms, `length` long and `width` thick, around the gap.
HRGN cross_around(const RECT& gap, POINT at, LONG length, LONG width) {
  LONG half = width / 2;
  HRGN arms = rect_region(gap.left - length, at.y - half, gap.left, at.y - half + width);
  arms = combine_regions(arms, rect_region(gap.right, at.y - half, gap.right + length, at.y - half + width), RGN_OR);
  arms = combine_regions(arms, rect_region(at.x - half, gap.top - length, at.x - half + width, gap.top), RGN_OR);
  return combine_regions(arms, rect_region(at.x - half, gap.bottom, at.x - half + width, gap.bottom + length), RGN_OR);
}

RECT centred_box(POINT at, LONG box_width, LONG box_height) {
  LONG left = at.x - box_width / 2;
  LONG top = at.y - box_height / 2;
  return RECT{left, top, left + box_width, top + box_height};
}

// The box of pointer shapes 3 and 4: s high, s x W / H wide.
RECT pointer_box(POINT at, USABLE_SCREEN screen, LONG size) {
  LONG box_width = screen.height != 0 ? size * screen.width / screen.height : size;
  return centred_box(at, box_width, size);
}

HRGN pointer_ring(POINT at, LONG width, LONG size) {
  LONG inner = size / 5 + 8;
  LONG outer = width + inner;
  HRGN outside = ce_CreateEllipticRgn(at.x - outer, at.y - outer, at.x + outer, at.y + outer);
  HRGN inside = ce_CreateEllipticRgn(at.x - inner, at.y - inner, at.x + inner, at.y + inner);
  return combine_regions(outside, inside, RGN_DIFF);
}

// The six-point marker from the top of the screen down to a tip s - 1 pixels above the caret,
// or its mirror image from below the caret to the bottom of the screen.
HRGN beam_marker(const RECT& caret, bool above, USABLE_SCREEN screen, LONG width, LONG size) {
  LONG x = (caret.left + caret.right) / 2;
  LONG tip = above ? caret.top - (size - 1) : caret.bottom + (size - 1);
  LONG edge = above ? 0 : screen.height;
  LONG shoulder = above ? tip - width : tip + width;
  const POINT points[6] = {{x - width, edge}, {x + width, edge}, {x + width, shoulder},
                           {x, tip},          {x - width, shoulder}, {x - width, edge}};
  return ce_CreatePolygonRgn(points, 6, POLYGON_WINDING);
}

}  // namespace

HRGN combine_regions(HRGN a, HRGN b, int mode) {
  if (a == nullptr || b == nullptr) {
    bool keeps_a = mode == RGN_DIFF || mode == RGN_OR || mode == RGN_XOR;
    bool keeps_b = mode == RGN_OR || mode == RGN_XOR;
    HRGN kept = a != nullptr ? (keeps_a ? a : nullptr) : (keeps_b ? b : nullptr);
    if (a != nullptr && kept != a) DeleteObject(a);
    if (b != nullptr && kept != b) DeleteObject(b);
    return kept;
  }
  int kind = CombineRgn(a, a, b, mode);
  DeleteObject(b);
  if (kind == NULLREGION || kind == ERROR) {
    DeleteObject(a);
    return nullptr;
  }
  return a;
}

HRGN outline_region(HRGN region) {
  if (region == nullptr) return nullptr;
  static constexpr POINT shifts[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  HRGN outline = nullptr;
  for (POINT shift : shifts) {
    HRGN moved = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(moved, region, nullptr, RGN_COPY);
    OffsetRgn(moved, shift.x, shift.y);
    outline = combine_regions(outline, moved, RGN_OR);
  }
  HRGN itself = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(itself, region, nullptr, RGN_COPY);
  return combine_regions(outline, itself, RGN_DIFF);
}

HRGN pointer_shape_region(DWORD shape, POINT at, USABLE_SCREEN screen, LONG width, LONG size) {
  LONG longest = std::max(screen.width, screen.height);
  switch (shape) {
    case 0:
      return combine_regions(vertical_bar(at.x, width, screen), horizontal_bar(at.y, width, screen), RGN_OR);
    case 1:
      return cross_around(centred_box(at, POINTER_GAP, POINTER_GAP), at, std::max(size, 1L), std::max(width, 1L));
    case 2:
      return cross_around(centred_box(at, size, size), at, longest, width);
    case 3:
      return ring(pointer_box(at, screen, size), 0, width);
    case 4: {
      RECT box = pointer_box(at, screen, size);
      return combine_regions(ring(box, 0, width), cross_around(box, at, longest, width), RGN_OR);
    }
    case 5:
      return pointer_ring(at, width, size);
    default:
      return nullptr;
  }
}

HRGN character_shape_region(DWORD shape, const RECT& r, LONG width, LONG size) {
  switch (shape) {
    case 0: return rect_region(r);
    case 1: return rect_region(r.left, r.bottom + size, r.right, r.bottom + size + width);
    case 2: return ring(r, size, size + width);
    default: return nullptr;
  }
}

HRGN line_shape_region(DWORD shape, const RECT& r, USABLE_SCREEN screen, LONG width) {
  switch (shape) {
    case 0: return rect_region(grown(r, 1));
    case 1: return ring(r, 1, 1 + width);
    case 2: return rect_region(r.left, r.bottom, r.right, r.bottom + width);
    case 3: return rect_region(grown(RECT{0, r.top, screen.width, r.bottom}, 1));
    case 4: return rect_region(0, r.bottom, screen.width, r.bottom + width);
    default: return nullptr;
  }
}

HRGN rectangle_shape_region(DWORD shape, const RECT& r, USABLE_SCREEN screen, LONG width, LONG size) {
  switch (shape) {
    case 0:
      return rect_region(r);
    case 1:
      return combine_regions(rect_region(clipped_to_screen(grown(r, size + width), screen)),
                             rect_region(clipped_to_screen(grown(r, size), screen)), RGN_DIFF);
    case 2: {
      LONG centre_x = (r.left + r.right) / 2;
      LONG centre_y = (r.top + r.bottom) / 2;
      HRGN hair = rect_region(grown(r, size + width));
      hair = combine_regions(hair, rect_region(centre_x - width, 0, centre_x, screen.height), RGN_OR);
      hair = combine_regions(hair, rect_region(0, centre_y - width, screen.width, centre_y), RGN_OR);
      return combine_regions(hair, rect_region(grown(r, size)), RGN_DIFF);
    }
    case 3:
      return rect_region(r.left, r.bottom + size, r.right, r.bottom + size + width);
    default:
      return nullptr;
  }
}

HRGN beam_shape_region(DWORD shape, const BEAM_PLACE& place, USABLE_SCREEN screen, LONG width,
                       LONG size) {
  LONG x = (place.caret.left + place.caret.right) / 2;
  switch (shape) {
    case 0:
    case 4:
      return combine_regions(beam_marker(place.caret, true, screen, width, size),
                             beam_marker(place.caret, false, screen, width, size), RGN_OR);
    case 1:
    case 5:
      return beam_marker(place.caret, true, screen, width, size);
    case 2:
    case 6:
      return beam_marker(place.caret, false, screen, width, size);
    case 3:
      return vertical_bar(x, width, screen);
    case 7:
      return combine_regions(vertical_bar(x, width, screen),
                             rect_region(0, place.line.top, screen.width, place.line.bottom), RGN_OR);
    case 8:
      return place.character != nullptr ? rect_region(*place.character) : nullptr;
    case 9:
      return place.word != nullptr ? rect_region(*place.word) : nullptr;
    default:
      return nullptr;
  }
}
