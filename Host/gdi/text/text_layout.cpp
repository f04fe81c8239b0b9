#include "gdi/text/text_layout.h"

namespace host::gdi {

TextLayout layout_text(const FontObject& font, const WCHAR* text, UINT count, const INT* dx,
                       UINT align, POINT reference) {
  TextLayout layout;
  RealizedFont& realized = *font.realized;
  for (UINT i = 0; i < count; ++i) {
    LONG advance = dx != nullptr ? dx[i] : realized.advance(text[i]);
    layout.advances.push_back(advance);
    layout.width += advance;
  }
  LONG left = reference.x;
  if ((align & TA_CENTER) == TA_CENTER) {
    left -= layout.width / 2;
  } else if (align & TA_RIGHT) {
    left -= layout.width;
  }
  LONG top = reference.y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top -= realized.ascent();
  } else if (align & TA_BOTTOM) {
    top -= realized.cell_height();
  }
  layout.cell_origin = POINT{left, top};
  return layout;
}

}  // namespace host::gdi
