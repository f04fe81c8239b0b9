// Boolean operations on regions: one sweep from top to bottom over the band edges of both
// regions; within each y-range, one sweep from left to right over the span edges.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "gdi/regions/region.h"
#include "gdi/regions/region_builder.h"

namespace host::gdi {
namespace {

using PixelRule = bool (*)(bool in_a, bool in_b);

bool rule_intersect(bool in_a, bool in_b) { return in_a && in_b; }
bool rule_unite(bool in_a, bool in_b) { return in_a || in_b; }
bool rule_exclusive_or(bool in_a, bool in_b) { return in_a != in_b; }
bool rule_subtract(bool in_a, bool in_b) { return in_a && !in_b; }

// Indexed by RegionOp.
constexpr PixelRule kRules[] = {rule_intersect, rule_unite, rule_exclusive_or, rule_subtract};

constexpr int64_t kBeyond = INT64_MAX;

// Edge k of a span list: the left edge of span k / 2 when k is even, else its right edge.
int64_t edge_at(std::span<const Span> spans, size_t k) {
  if (k >= spans.size() * 2) return kBeyond;
  const Span& span = spans[k / 2];
  return (k % 2 == 0) ? span.left : span.right;
}

// Adds to the open band the spans where the rule holds for one y-range.
void combine_row(std::span<const Span> a, std::span<const Span> b, PixelRule rule,
                 RegionBuilder& out) {
  size_t ka = 0;
  size_t kb = 0;
  bool in_result = false;
  LONG start = 0;
  for (;;) {
    int64_t xa = edge_at(a, ka);
    int64_t xb = edge_at(b, kb);
    int64_t x = std::min(xa, xb);
    if (x == kBeyond) break;
    if (xa == x) ++ka;
    if (xb == x) ++kb;
    bool now = rule(ka % 2 == 1, kb % 2 == 1);
    if (now == in_result) continue;
    if (now)
      start = static_cast<LONG>(x);
    else
      out.add_span(start, static_cast<LONG>(x));
    in_result = now;
  }
}

// Walks one region's bands alongside the sweep.
class BandCursor {
 public:
  explicit BandCursor(const Region& region) : region_(region), bands_(region.bands()) {}

  // The spans over row y (empty between bands) and the next row where that may change.
  std::span<const Span> spans_at(LONG y, int64_t& next_change) {
    while (index_ < bands_.size() && bands_[index_].bottom <= y) ++index_;
    if (index_ == bands_.size()) {
      next_change = kBeyond;
      return {};
    }
    const Band& band = bands_[index_];
    if (band.top > y) {
      next_change = band.top;
      return {};
    }
    next_change = band.bottom;
    return region_.spans(band);
  }

 private:
  const Region& region_;
  std::span<const Band> bands_;
  size_t index_ = 0;
};

}  // namespace

Region Region::combine(const Region& a, const Region& b, RegionOp op) {
  PixelRule rule = kRules[static_cast<int>(op)];
  if (a.is_empty() && b.is_empty()) return Region();
  LONG y = std::min(a.is_empty() ? LONG_MAX : a.bands_.front().top,
                    b.is_empty() ? LONG_MAX : b.bands_.front().top);
  BandCursor cursor_a(a);
  BandCursor cursor_b(b);
  RegionBuilder out;
  for (;;) {
    int64_t next_a;
    int64_t next_b;
    std::span<const Span> row_a = cursor_a.spans_at(y, next_a);
    std::span<const Span> row_b = cursor_b.spans_at(y, next_b);
    int64_t next = std::min(next_a, next_b);
    if (next == kBeyond) break;
    if (!row_a.empty() || !row_b.empty()) {
      out.begin_band(y, static_cast<LONG>(next));
      combine_row(row_a, row_b, rule, out);
      out.end_band();
    }
    y = static_cast<LONG>(next);
  }
  return out.finish();
}

}  // namespace host::gdi
