// The characters that end a typed word: blanks (with the text-run separators) and punctuation.
#pragma once

#include <windows.h>

// Zero-ended lists of 32-bit codes.
extern const DWORD word_blank_codes[];
extern const DWORD word_punctuation_codes[];

bool is_word_blank_code(DWORD code);
bool is_word_punctuation_code(DWORD code);
