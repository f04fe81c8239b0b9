#include "model_access.h"

#include "characters.h"
#include "colour_conversion.h"
#include "colour_names.h"
#include "model_root.h"
#include "mstring.h"
#include "text_styles.h"

namespace {

BOOL read_model_character(const Character* character, MODEL_CHARACTER* out) {
  if (character == nullptr || out == nullptr) return FALSE;
  *out = MODEL_CHARACTER{};
  out->position = POINT{character->anchor_x, character->row};
  out->code = character->code;
  out->drawn_code = character->drawn_code;
  character->Get(&out->box);
  const Base_text* style = character->style;
  out->has_style = style != nullptr;
  if (style != nullptr) {
    out->font = style->font;
    out->points = style->points;
    out->style_bits = style->style_bits;
    out->colour = style->colour;
    out->background = style->background;
  }
  return TRUE;
}

}  // namespace

void install_model_access() {
  set_model_character_reader(read_model_character);
  set_colour_model(convert_colour, &colour_or_mask);
}
