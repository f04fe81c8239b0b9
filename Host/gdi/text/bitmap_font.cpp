#include "gdi/text/bitmap_font.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <tuple>

#include "gdi/text/glyph_designs.h"

namespace host::gdi {
namespace {

constexpr LONG design_cell = design_rows + 1;  // with the empty row on top
constexpr LONG default_cell_height = 14;
constexpr LONG min_cell_height = 6;
constexpr LONG max_cell_height = 96;

char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

bool same_face(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return i == a.size() && b[i] == 0;
}

}  // namespace

const std::vector<FontFamily>& font_families() {
  static const std::vector<FontFamily> families = {
      {u"Phone Sans", false, VARIABLE_PITCH | FF_SWISS},
      {u"Phone Mono", true, FIXED_PITCH | FF_MODERN},
      {u"Marlett", true, DEFAULT_PITCH | FF_DECORATIVE, true},
  };
  return families;
}

const FontFamily& find_family(const std::u16string& face) {
  for (const FontFamily& family : font_families())
    if (same_face(face, family.name.data())) return family;
  return font_families().front();
}

namespace {

// The empty rows on top of a cell of that height (the internal leading).
LONG leading_of(LONG cell_height) {
  return std::max<LONG>(1, (cell_height * 2 + design_cell) / (2 * design_cell));
}

}  // namespace

LONG cell_height_for(LONG logical_height) {
  LONG cell = default_cell_height;
  if (logical_height > 0) cell = logical_height;
  // A character height leaves out the internal leading of the cell.
  if (logical_height < 0) {
    LONG character = std::min(-logical_height, max_cell_height);
    cell = character;
    while (cell - leading_of(cell) < character) ++cell;
  }
  return std::clamp(cell, min_cell_height, max_cell_height);
}

RealizedFont::RealizedFont(const FontFamily& family, LONG cell_height, bool bold)
    : family_(family), height_(cell_height), bold_(bold) {
  leading_ = leading_of(cell_height);
  ascent_ = scale(1 + design_baseline);
  for (int i = 0; i < tabled_count; ++i)
    tabled_advances_[i] = measured_advance(static_cast<char16_t>(first_tabled + i));
}

LONG RealizedFont::scale(LONG design_units) const {
  return (design_units * height_ * 2 + design_cell) / (2 * design_cell);
}

const GlyphDesign& RealizedFont::design_of(char16_t c) const {
  return family_.symbol ? symbol_glyph_design(c) : glyph_design(c);
}

LONG RealizedFont::ink_width(char16_t c) const {
  const GlyphDesign& design = design_of(c);
  LONG columns = family_.fixed_pitch ? design_columns
                                     : design.last_column - design.first_column + 1;
  if (c == u' ' && !family_.fixed_pitch) columns = space_columns;
  return std::max<LONG>(1, scale(columns)) + (bold_ ? 1 : 0);
}

LONG RealizedFont::measured_advance(char16_t c) const {
  return ink_width(c) + std::max<LONG>(1, scale(1));
}

LONG RealizedFont::average_width() const { return advance(u'x'); }

LONG RealizedFont::max_width() const { return advance(u'W'); }

const Glyph& RealizedFont::glyph(char16_t c) {
  auto found = glyphs_.find(c);
  if (found != glyphs_.end()) return found->second;
  const GlyphDesign& design = design_of(c);
  Glyph glyph{ink_width(c), advance(c),
              make_memory_surface(ink_width(c), height_, ColorFormat::monochrome(), true)};
  if (!design.blank && glyph.mask) {
    int first = family_.fixed_pitch ? 0 : design.first_column;
    int columns = family_.fixed_pitch ? design_columns : design.last_column - first + 1;
    LONG plain_width = glyph.width - (bold_ ? 1 : 0);
    auto* bits = static_cast<uint8_t*>(glyph.mask->object.pvScan0);
    for (LONG y = 0; y < height_; ++y) {
      // Nearest design row to the pixel's centre; row 0 of the cell is the empty top row.
      LONG cell_row = ((2 * y + 1) * design_cell) / (2 * height_);
      if (cell_row == 0) continue;
      uint8_t row = design.rows[cell_row - 1];
      uint8_t* out = bits + y * glyph.mask->object.lDelta;
      for (LONG x = 0; x < plain_width; ++x) {
        int column = first + static_cast<int>(((2 * x + 1) * columns) / (2 * plain_width));
        if ((row & (0x10 >> column)) == 0) continue;
        for (LONG ink = x; ink <= x + (bold_ ? 1 : 0); ++ink)
          out[ink >> 3] |= static_cast<uint8_t>(0x80 >> (ink & 7));
      }
    }
  }
  return glyphs_.emplace(c, std::move(glyph)).first->second;
}

std::shared_ptr<RealizedFont> realize_font(const FontFamily& family, LONG cell_height, bool bold) {
  static std::mutex lock;
  static auto* fonts = new std::map<std::tuple<const FontFamily*, LONG, bool>,
                                    std::shared_ptr<RealizedFont>>;
  std::lock_guard guard(lock);
  auto& font = (*fonts)[{&family, cell_height, bold}];
  if (!font) font = std::make_shared<RealizedFont>(family, cell_height, bold);
  return font;
}

}  // namespace host::gdi
