// Base_text: one distinct text style, shared by the characters drawn in it. Styles live in
// the model's style list, newest first, and die when their last character goes.
#pragma once

#include <windows.h>

#include "osm_list.h"

class Base_font;

// What makes two styles the same.
struct TEXT_STYLE {
  int style_bits;  // 0x80 marker, italic 0x01, underline 0x02, strike-out 0x04, bold 0x08
  int weight;
  int points;
  int height;      // character height
  int ascent;      // above the baseline
  Base_font* font;
  DWORD colour;      // in the model's colour form
  DWORD background;
};

class Base_text : public OsmList {
 public:
  Base_text(OsmList** list, const TEXT_STYLE& style, int hash);
  ~Base_text() override = default;

  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  int font_number() const;

  int use_count;
  int hash;
  Base_font* font;
  int points;
  int style_bits;
  int weight;
  int height;
  int ascent;
  DWORD colour;
  DWORD background;
};

// The style hash (font number N, weight b, ascent d, colour e, points c, style bits a).
int text_style_hash(const TEXT_STYLE& style);

// The model's style equal to `style`, or a new one first in the list with use count 0; null
// without a model or when memory is out.
Base_text* find_text_style(const TEXT_STYLE& style);
// One more (one fewer) character uses the style; the style is destroyed at 0 (inline: every
// character made or deleted takes or gives back its style).
inline void use_text_style(Base_text* style) {
  if (style != nullptr) ++style->use_count;
}
inline void release_text_style(Base_text* style) {
  if (style != nullptr && --style->use_count <= 0) delete style;
}
// Destroys every style of the model.
void destroy_text_styles();
