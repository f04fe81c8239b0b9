#include "gdi/regions/region_builder.h"

#include <algorithm>

namespace host::gdi {

void RegionBuilder::begin_band(LONG top, LONG bottom) {
  top_ = top;
  bottom_ = bottom;
  first_span_ = static_cast<uint32_t>(region_.spans_.size());
}

void RegionBuilder::add_span(LONG left, LONG right) {
  if (left < right) region_.spans_.push_back(Span{left, right});
}

void RegionBuilder::end_band() {
  std::vector<Span>& spans = region_.spans_;
  std::vector<Band>& bands = region_.bands_;
  uint32_t count = static_cast<uint32_t>(spans.size()) - first_span_;
  if (count == 0 || top_ >= bottom_) {
    spans.resize(first_span_);
    return;
  }
  if (!bands.empty()) {
    Band& above = bands.back();
    if (above.bottom == top_ && above.span_count == count &&
        std::equal(spans.begin() + above.first_span, spans.begin() + first_span_,
                   spans.begin() + first_span_)) {
      above.bottom = bottom_;
      spans.resize(first_span_);
      return;
    }
  }
  bands.push_back(Band{top_, bottom_, first_span_, count});
}

}  // namespace host::gdi
