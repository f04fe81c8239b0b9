// Colour translation between a source surface's pixel values and a target's, as the engine's
// XLATEOBJ describes it (a table, the monochrome rule, or the two formats), and the RGB colour
// of values where blending needs it.
#pragma once

#include <winddi.h>

#include <vector>

namespace host_display {

// How one surface's pixel values map to RGB (0x00RRGGBB).
struct PixelFormat {
  bool indexed = false;
  std::vector<ULONG> palette;  // indexed: 0x00RRGGBB entries
  ULONG masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};

  ULONG to_rgb(ULONG value) const;
  ULONG from_rgb(ULONG rgb) const;
};

class Translation {
 public:
  // `source_bits` and `target_bits` are the surfaces' depths (for defaults without palettes).
  Translation(XLATEOBJ* xlate, int source_bits, int target_bits);
  bool is_identity() const { return identity_; }
  ULONG operator()(ULONG source) const;
  const PixelFormat& source() const { return source_; }
  const PixelFormat& target() const { return target_; }

 private:
  bool identity_ = true;
  bool to_mono_ = false;
  ULONG mono_background_ = 0;
  std::vector<ULONG> table_;
  PixelFormat source_;
  PixelFormat target_;
};

}  // namespace host_display
