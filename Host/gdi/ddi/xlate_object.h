// The XLATEOBJ that tells a driver how to turn pixel values of a source surface into values of
// the target surface: a table for indexed sources, the rule for monochrome targets, or the two
// formats (their bit fields or colour tables) through XLATEOBJ_cGetPalette.
#pragma once

#include <vector>

#include "gdi/surfaces/color_format.h"

namespace host::gdi {

class EngineXlate {
 public:
  // `background` is the source value that becomes white on a monochrome target.
  EngineXlate(const ColorFormat& source, const ColorFormat& target, ULONG background);
  // A monochrome source onto a colour target: 0 bits become `zero`, 1 bits `one` (target
  // values), as the platform draws them in the text and background colours.
  void set_monochrome_colors(ULONG zero, ULONG one);
  ~EngineXlate();
  EngineXlate(const EngineXlate&) = delete;
  EngineXlate& operator=(const EngineXlate&) = delete;

  // Marked XO_TRIVIAL when the formats agree and values pass unchanged.
  XLATEOBJ* get() { return &data_.object; }
  static EngineXlate* from(XLATEOBJ* pxlo);
  ULONG palette(ULONG which, ULONG count, ULONG* out) const;

 private:
  struct Data {
    XLATEOBJ object;
    EngineXlate* owner;
  };
  Data data_{};
  ColorFormat source_;
  ColorFormat target_;
  std::vector<ULONG> table_;
};

// The palette type a driver sees for a format.
USHORT palette_type(const ColorFormat& format);

}  // namespace host::gdi
