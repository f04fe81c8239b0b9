// The designs of the built-in bitmap font: each printable ASCII character drawn on a grid five
// columns wide and nine rows high (rows 0-6 from the cap height down to the baseline, rows 7-8
// below it). Every size and weight of every family is made from these.
#pragma once

#include <cstdint>

namespace host::gdi {

constexpr int design_columns = 5;
constexpr int design_rows = 9;    // drawn rows; the font's cell adds one empty row on top
constexpr int design_baseline = 7;  // rows above the baseline

struct GlyphDesign {
  uint8_t rows[design_rows];  // bit 4 is the leftmost column
  uint8_t first_column;       // the columns with ink, for proportional widths
  uint8_t last_column;
  bool blank;
};

// The design of a character; characters without one get the box of the default character.
const GlyphDesign& glyph_design(char16_t c);
// The design of a character of the window-symbol family (its character, or that character
// above 0xF000): window buttons, arrows, and the layers, marks and dots of drawn check boxes
// and radio buttons; blank for the others.
const GlyphDesign& symbol_glyph_design(char16_t c);
// The width of a space, in design columns.
constexpr int space_columns = 3;

}  // namespace host::gdi
