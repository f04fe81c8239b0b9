#include "gdi/regions/region.h"

#include <algorithm>
#include <climits>

#include "gdi/regions/region_builder.h"

namespace host::gdi {

Region::Region(const RECT& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  bands_.push_back(Band{rect.top, rect.bottom, 0, 1});
  spans_.push_back(Span{rect.left, rect.right});
}

int Region::complexity() const {
  if (bands_.empty()) return NULLREGION;
  return spans_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::bounds() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  RECT box{LONG_MAX, bands_.front().top, LONG_MIN, bands_.back().bottom};
  // Spans are sorted within each band, so only the outer spans of each band matter.
  for (const Band& band : bands_) {
    box.left = std::min(box.left, spans_[band.first_span].left);
    box.right = std::max(box.right, spans_[band.first_span + band.span_count - 1].right);
  }
  return box;
}

std::vector<RECT> Region::rects() const {
  std::vector<RECT> out;
  out.reserve(spans_.size());
  for_each_rect([&out](const RECT& rect) { out.push_back(rect); });
  return out;
}

namespace {

// The first band whose bottom lies below y, that is the first that may hold row y.
std::span<const Band>::iterator first_band_reaching(std::span<const Band> bands, LONG y) {
  return std::upper_bound(bands.begin(), bands.end(), y,
                          [](LONG row, const Band& band) { return row < band.bottom; });
}

// The first span whose right edge lies right of x, that is the first that may hold column x.
std::span<const Span>::iterator first_span_reaching(std::span<const Span> spans, LONG x) {
  return std::upper_bound(spans.begin(), spans.end(), x,
                          [](LONG column, const Span& span) { return column < span.right; });
}

}  // namespace

bool Region::contains(LONG x, LONG y) const {
  std::span<const Band> all = bands_;
  auto band = first_band_reaching(all, y);
  if (band == all.end() || band->top > y) return false;
  std::span<const Span> row = spans(*band);
  auto span = first_span_reaching(row, x);
  return span != row.end() && span->left <= x;
}

bool Region::intersects(const RECT& rect) const {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
  std::span<const Band> all = bands_;
  for (auto band = first_band_reaching(all, rect.top); band != all.end() && band->top < rect.bottom;
       ++band) {
    std::span<const Span> row = spans(*band);
    auto span = first_span_reaching(row, rect.left);
    if (span != row.end() && span->left < rect.right) return true;
  }
  return false;
}

bool Region::covers(const RECT& rect) const {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
  std::span<const Band> all = bands_;
  LONG row = rect.top;
  for (auto band = first_band_reaching(all, row); band != all.end(); ++band) {
    if (band->top > row) return false;
    std::span<const Span> row_spans = spans(*band);
    auto span = first_span_reaching(row_spans, rect.left);
    if (span == row_spans.end() || span->left > rect.left || span->right < rect.right) return false;
    row = band->bottom;
    if (row >= rect.bottom) return true;
  }
  return false;
}

bool Region::offset(LONG dx, LONG dy) {
  if (bands_.empty()) return true;
  RECT box = bounds();
  auto fits = [](int64_t value) { return value >= LONG_MIN && value <= LONG_MAX; };
  if (!fits(int64_t{box.left} + dx) || !fits(int64_t{box.right} + dx) ||
      !fits(int64_t{box.top} + dy) || !fits(int64_t{box.bottom} + dy))
    return false;
  for (Band& band : bands_) {
    band.top += dy;
    band.bottom += dy;
  }
  for (Span& span : spans_) {
    span.left += dx;
    span.right += dx;
  }
  return true;
}

bool Region::operator==(const Region& other) const {
  return bands_ == other.bands_ && spans_ == other.spans_;
}

Region Region::from_rects(std::span<const RECT> rects) {
  // Halving keeps the work near n log n for many small rectangles.
  if (rects.empty()) return Region();
  if (rects.size() == 1) return Region(rects[0]);
  size_t half = rects.size() / 2;
  return combine(from_rects(rects.first(half)), from_rects(rects.subspan(half)), RegionOp::unite);
}

}  // namespace host::gdi
