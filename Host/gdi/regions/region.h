// A region: a set of pixels kept in banded form. Bands are y-ranges, top to bottom, that
// neither overlap nor repeat the spans of the band just above them when they touch it; each
// band holds x-spans, left to right, that neither overlap nor touch. So every set of pixels
// has exactly one form, and a region that is one rectangle is one band with one span.
// Right and bottom edges are exclusive, as in RECT.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gdi/gdi_windows.h"

namespace host::gdi {

struct Span {
  LONG left;
  LONG right;
  bool operator==(const Span&) const = default;
};

struct Band {
  LONG top;
  LONG bottom;
  uint32_t first_span;  // index into the region's spans
  uint32_t span_count;
  bool operator==(const Band&) const = default;
};

enum class RegionOp { intersect, unite, exclusive_or, subtract };

class Region {
 public:
  Region() = default;
  // The rectangle's pixels; an empty or inverted rectangle gives an empty region.
  explicit Region(const RECT& rect);

  bool is_empty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int complexity() const;
  // The smallest rectangle holding every pixel; all zero when empty.
  RECT bounds() const;

  std::span<const Band> bands() const { return bands_; }
  std::span<const Span> spans(const Band& band) const {
    return std::span<const Span>(spans_).subspan(band.first_span, band.span_count);
  }
  // The rectangles, one per span of each band, top to bottom and left to right.
  size_t rect_count() const { return spans_.size(); }
  std::vector<RECT> rects() const;
  template <class Visit>
  void for_each_rect(Visit&& visit) const {
    for (const Band& band : bands_)
      for (const Span& span : spans(band))
        visit(RECT{span.left, band.top, span.right, band.bottom});
  }

  bool contains(LONG x, LONG y) const;
  // True when some pixel of the rectangle is in the region.
  bool intersects(const RECT& rect) const;
  // True when every pixel of a non-empty rectangle is in the region.
  bool covers(const RECT& rect) const;

  // False, leaving the region as it was, when a coordinate would leave the 32-bit range.
  bool offset(LONG dx, LONG dy);

  static Region combine(const Region& a, const Region& b, RegionOp op);
  Region intersected(const RECT& rect) const {
    return combine(*this, Region(rect), RegionOp::intersect);
  }
  // The union of any rectangles, overlapping or not, in any order.
  static Region from_rects(std::span<const RECT> rects);

  bool operator==(const Region& other) const;

 private:
  friend class RegionBuilder;
  std::vector<Band> bands_;
  std::vector<Span> spans_;
};

}  // namespace host::gdi
