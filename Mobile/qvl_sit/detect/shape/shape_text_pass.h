// What the character walk of the text and glyph pass shares between its files.
#pragma once

#include <windows.h>

class Character;

namespace text_pass {

// The symbol-font layers counted towards a drawn check box or radio button; they persist across
// lines and an ordinary character clears them.
struct GLYPH_LAYERS {
  int check_layers = 0;
  int radio_layers = 0;
  const Character* remembered = nullptr;  // the last g (check box) or n (radio) layer
  void clear() { *this = GLYPH_LAYERS{}; }
};

// The character is drawn in the symbol font.
bool is_symbol_character(const Character* c);
// Makes the glyph, check-box or radio shape a symbol-font character gives; returns the
// character the walk goes on after (the character itself, or a check mark or dot it took).
Character* take_glyph(Character* c, GLYPH_LAYERS* layers);
// The character's model colour; 0xFE000000 without a style.
DWORD colour_of_character(const Character* c);
// Where the character lies: its anchor on its baseline.
POINT position_of(const Character* c);

}  // namespace text_pass
