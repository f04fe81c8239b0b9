// Logical fonts (CreateFontIndirectW) and the realised font each one is drawn with.
#pragma once

#include "gdi/gdi_objects.h"
#include "gdi/text/bitmap_font.h"

namespace host::gdi {

class FontObject : public GdiObject {
 public:
  FontObject(const LOGFONTW& font, bool stock);
  DWORD object_type() const override { return OBJ_FONT; }
  bool is_stock() const override { return stock_; }
  int describe(int size, void* buffer) const override;

  // Fixed once the font is made.
  LOGFONTW logical;
  std::shared_ptr<RealizedFont> realized;
  TEXTMETRICW metrics;  // as text_metrics gives them, kept: each text asks

 private:
  bool stock_;
};

using FontRef = std::shared_ptr<FontObject>;

// The text metrics of a logical font as it is drawn.
inline const TEXTMETRICW& text_metrics(const FontObject& font) { return font.metrics; }

}  // namespace host::gdi
