// What speech composition reads of the model's font records: a font's name and its average
// character width as a ratio to the character height.
#pragma once

#include <windows.h>

struct MCHAR;

// The width ratio of the character's font record: average width << 16 | height; 0 without
// a record, or when either value does not fit 16 bits.
DWORD model_font_width_ratio(const MCHAR* character);
// The face name of the character's font record; null without a record or a name.
const WCHAR* model_font_name(const MCHAR* character);
