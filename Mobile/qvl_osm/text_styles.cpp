#include "text_styles.h"

#include <stdint.h>

#include "fonts.h"
#include "model_pools.h"
#include "model_root.h"
#include "model_status.h"

Base_text::Base_text(OsmList** list, const TEXT_STYLE& style, int style_hash)
    : OsmList(list),
      use_count(0),
      hash(style_hash),
      font(style.font),
      points(style.points),
      style_bits(style.style_bits),
      weight(style.weight),
      height(style.height),
      ascent(style.ascent),
      colour(style.colour),
      background(style.background) {}

int Base_text::font_number() const { return font != nullptr ? font->font_number : 0; }

int text_style_hash(const TEXT_STYLE& style) {
  uint32_t N = style.font != nullptr ? style.font->font_number : 0;
  uint32_t a = style.style_bits, b = style.weight, c = style.points, d = style.ascent;
  uint32_t e = style.colour;
  return static_cast<int>(a ^ (N ^ ((c ^ ((e ^ ((N ^ ((b ^ (d << 4)) << 9)) << 2)) << 3)) << 5)));
}

Base_text* find_text_style(const TEXT_STYLE& style) {
  if (model == nullptr) return nullptr;
  int hash = text_style_hash(style);
  int number = style.font != nullptr ? style.font->font_number : 0;
  for (OsmList* node = model->styles; node != nullptr; node = node->next) {
    auto* known = static_cast<Base_text*>(node);
    if (known->hash == hash && known->style_bits == style.style_bits &&
        known->weight == style.weight && known->points == style.points &&
        known->height == style.height && known->ascent == style.ascent &&
        known->font_number() == number && known->colour == style.colour &&
        known->background == style.background)
      return known;
  }
  auto* made = new Base_text(&model->styles, style, hash);
  if (made == nullptr) note_model_out_of_memory();
  return made;
}

void destroy_text_styles() {
  if (model == nullptr) return;
  while (model->styles != nullptr) delete static_cast<Base_text*>(model->styles);
}

void* Base_text::operator new(size_t size) noexcept {
  static_assert(sizeof(Base_text) <= 60, "a text style fits its pool's blocks");
  return model_pool_new(MODEL_POOL_BASE_TEXT, size);
}

void Base_text::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_BASE_TEXT, block);
}
