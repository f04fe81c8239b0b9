// Where the characters of a string go: their advances (the font's or the caller's), the
// string's width, and the text alignment of a device context applied to a reference point.
#pragma once

#include <vector>

#include "gdi/dc/device_context.h"
#include "gdi/text/font_object.h"

namespace host::gdi {

struct TextLayout {
  std::vector<LONG> advances;
  LONG width = 0;
  POINT cell_origin{0, 0};  // top left of the first character cell, logical
};

TextLayout layout_text(const FontObject& font, const WCHAR* text, UINT count, const INT* dx,
                       UINT align, POINT reference);

}  // namespace host::gdi
