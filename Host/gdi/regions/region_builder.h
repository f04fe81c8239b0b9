// Builds a region band by band, top to bottom, keeping the banded form: empty bands are
// dropped, and a band that touches the one above with the same spans extends it.
#pragma once

#include "gdi/regions/region.h"

namespace host::gdi {

class RegionBuilder {
 public:
  // Bands must come in order: top at or below the previous band's bottom.
  void begin_band(LONG top, LONG bottom);
  // Spans of the open band must come left to right, beyond the previous span's right edge;
  // empty spans are dropped.
  void add_span(LONG left, LONG right);
  void end_band();
  Region finish() { return std::move(region_); }

 private:
  Region region_;
  LONG top_ = 0;
  LONG bottom_ = 0;
  uint32_t first_span_ = 0;
};

}  // namespace host::gdi
