#include "gdi/text/font_object.h"

#include "gdi/objects/describe.h"

namespace host::gdi {
namespace {

TEXTMETRICW measure_metrics(const FontObject& font) {
  const RealizedFont& f = *font.realized;
  TEXTMETRICW tm{};
  tm.tmHeight = f.cell_height();
  tm.tmAscent = f.ascent();
  tm.tmDescent = f.cell_height() - f.ascent();
  tm.tmInternalLeading = f.internal_leading();
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = f.average_width();
  tm.tmMaxCharWidth = f.max_width();
  tm.tmWeight = f.bold() ? FW_BOLD : FW_NORMAL;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x7F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = font.logical.lfItalic ? 1 : 0;
  tm.tmUnderlined = font.logical.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font.logical.lfStrikeOut ? 1 : 0;
  // Bit 0 set means variable pitch, as the platform has it.
  tm.tmPitchAndFamily = static_cast<BYTE>((f.family().pitch_and_family & 0xF0) |
                                          (f.family().fixed_pitch ? 0 : TMPF_FIXED_PITCH) |
                                          TMPF_TRUETYPE);
  tm.tmCharSet = f.family().symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
  return tm;
}

}  // namespace

FontObject::FontObject(const LOGFONTW& font, bool stock) : logical(font), stock_(stock) {
  logical.lfFaceName[LF_FACESIZE - 1] = 0;
  const FontFamily& family = find_family(std::u16string(logical.lfFaceName));
  realized = realize_font(family, cell_height_for(logical.lfHeight), logical.lfWeight >= FW_SEMIBOLD);
  metrics = measure_metrics(*this);
}

int FontObject::describe(int size, void* buffer) const {
  return describe_as(logical, size, buffer);
}

}  // namespace host::gdi

using namespace host::gdi;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
  if (lplf == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HFONT>(gdi_insert(std::make_shared<FontObject>(*lplf, false)));
}
