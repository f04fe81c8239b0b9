// Texts built from the off-screen model's characters, read through the model's reader.
#include "mstring.h"

namespace {

ReadModelCharacter model_reader = nullptr;

bool read_model_character(const Character* character, MODEL_CHARACTER* out) {
  return character != nullptr && model_reader != nullptr && model_reader(character, out);
}

}  // namespace

void set_model_character_reader(ReadModelCharacter reader) { model_reader = reader; }

int MSTRING::append_character(const Character* character, int adjust) {
  MODEL_CHARACTER model;
  if (!read_model_character(character, &model)) return 0;
  Base_font* style_font = model.has_style ? model.font : nullptr;
  int style_size = model.has_style ? model.points : static_cast<int>(VALUE_NOT_SET);
  if (length > 0 && (font != style_font || pointsize != style_size)) return 0;
  if (length == 0) {
    font = style_font;
    pointsize = style_size;
  }
  if (!set_length(length + 1)) return 0;
  fill_char(text[length - 1], model, adjust);
  return 1;
}

int MSTRING::set_char(int index, const Character* character, int adjust) {
  MODEL_CHARACTER model;
  if (index < 0 || index >= length || !read_model_character(character, &model)) return 0;
  fill_char(text[index], model, adjust);
  return 1;
}

void MSTRING::fill_char(MCHAR& c, const MODEL_CHARACTER& model, int adjust) {
  c = default_mchar;
  c.code = model.code;
  c.displayed_code = model.drawn_code;
  c.ref_x = model.position.x;
  c.ref_y = model.position.y;
  if (model.has_style) {
    STYLE_BYTES style = style_bytes_of(model.style_bits);
    c.underline = style.underline;
    c.weight = style.weight;
    c.italics = style.italics;
    c.strikethrough = style.strikethrough;
    c.colour = model.colour;
    c.bcolour = model.background;
    c.font = model.font;
    c.pointsize = model.points;
    c.bf_status = model.font != nullptr ? 1 : 0;
  }
  c.hilight = 1;
  c.col_enhance = 1;
  c.rect = model.box;
  if (adjust) {
    if (c.ref_y == c.rect.bottom - 1) {
      if (c.ref_y != c.rect.top) c.rect.top += 1;
    } else {
      c.rect.bottom -= 1;
    }
  }
  loc_or_rect(&loc, &c.rect);
}
