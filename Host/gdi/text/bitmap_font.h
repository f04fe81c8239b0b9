// The built-in font families and their realised fonts: one family drawn at any cell height, in
// a normal and a bold weight, from the glyph designs. A realised font gives metrics, character
// advances and 1-bit glyph masks for the display driver.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/surfaces/surface.h"
#include "gdi/text/glyph_designs.h"

namespace host::gdi {

struct FontFamily {
  std::u16string_view name;  // of a literal: ends in a null
  bool fixed_pitch;
  BYTE pitch_and_family;
  bool symbol = false;  // draws window buttons, arrows and check-box layers, not letters
};

// The families in enumeration order. Every face is an outline (TrueType) face, as on the phone;
// the last draws the window symbols.
const std::vector<FontFamily>& font_families();
// The family of a face name (any case); the first family, the phone's user-interface face, for
// an unknown or empty name ("System" among them: the phone has no raster system font).
const FontFamily& find_family(const std::u16string& face);

struct Glyph {
  LONG width;         // pixels with ink; the mask's width
  LONG advance;       // to the next character's left edge
  SurfaceRef mask;    // width x cell height, 1 bit per pixel (all 0 for a space)
};

class RealizedFont {
 public:
  RealizedFont(const FontFamily& family, LONG cell_height, bool bold);

  const FontFamily& family() const { return family_; }
  LONG cell_height() const { return height_; }
  LONG ascent() const { return ascent_; }
  LONG internal_leading() const { return leading_; }
  bool bold() const { return bold_; }
  // Inline: the layout of a page asks for every character's.
  LONG advance(char16_t c) const {
    if (c >= first_tabled && c < first_tabled + tabled_count) return tabled_advances_[c - first_tabled];
    return measured_advance(c);
  }
  LONG average_width() const;
  LONG max_width() const;
  // The glyph of a character, made once and kept.
  const Glyph& glyph(char16_t c);

 private:
  LONG ink_width(char16_t c) const;
  LONG measured_advance(char16_t c) const;
  LONG scale(LONG design_units) const;
  const GlyphDesign& design_of(char16_t c) const;

  // The advances of the printable ASCII characters, measured once when the font is made.
  static constexpr char16_t first_tabled = u' ';
  static constexpr int tabled_count = 0x7F - first_tabled;

  const FontFamily& family_;
  LONG height_;
  LONG ascent_;
  LONG leading_;
  bool bold_;
  std::array<LONG, tabled_count> tabled_advances_{};
  std::map<char16_t, Glyph> glyphs_;
};

// The cell height a logical font asks for (its lfHeight rule).
LONG cell_height_for(LONG logical_height);
// The realised font shared by every font object of that family, height and weight.
std::shared_ptr<RealizedFont> realize_font(const FontFamily& family, LONG cell_height, bool bold);

}  // namespace host::gdi
