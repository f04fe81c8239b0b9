// The model's font records as speech composition reads them.
#include "model_fonts.h"

#include "fonts.h"
#include "mchar.h"

DWORD model_font_width_ratio(const MCHAR* character) {
  const Base_font* font = character != nullptr ? character->font : nullptr;
  if (font == nullptr) return 0;
  // The record keeps the space size in lfHeight (width << 16 | height) and the average
  // width in lfWidth.
  DWORD height = static_cast<DWORD>(font->logical.elfLogFont.lfHeight) & 0xFFFF;
  long average = font->logical.elfLogFont.lfWidth;
  if (average < 0 || average > 0xFFFF) return 0;
  return static_cast<DWORD>(average) << 16 | height;
}

const WCHAR* model_font_name(const MCHAR* character) {
  const Base_font* font = character != nullptr ? character->font : nullptr;
  return font != nullptr ? font->name : nullptr;
}
