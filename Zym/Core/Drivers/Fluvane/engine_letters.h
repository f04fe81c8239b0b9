// The text the engine is given: 8-bit text in the code page of its language.
#pragma once

#include <windows.h>

// The base letter of a Latin letter with diacritics (U+00C0 to U+017F, and the Romanian
// letters with a comma below), or 0 when it has none ("Æ", "ß", "Œ" and the like).
WCHAR base_letter(WCHAR letter);

// `text` in `code_page`, zero-terminated, from malloc; null when it cannot be made. A letter
// that the code page lacks goes as its base letter, so that "Māori" reaches an engine of
// code page 1252 as "Maori" rather than with a question mark.
char* engine_text(const WCHAR* text, UINT code_page);
