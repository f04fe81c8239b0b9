// The fixed speech attribute records that the focus announcement, navigation and the say
// functions hand to the utterance, and the characters that end a typed word.
#pragma once

#include <windows.h>

#include "levels.h"

extern const levels text_levels;             // text and focus contents
extern const levels label_levels;            // labels
extern const levels navigation_levels;       // text while a reading cursor is read
extern const levels char_levels;             // characters: caret moves, typed and deleted text
extern const levels char_plain_levels;       // the pending character run of deleted text
extern const levels composition_levels;      // composition text longer than one character
extern const levels prompt_levels;           // names spoken inside prompts
extern const levels char_navigation_levels;  // characters while a reading cursor is read
extern const levels docread_levels;          // document reading

// Zero-ended lists of 32-bit codes: blanks (with the text-run separators) and punctuation.
extern const DWORD word_blank_codes[];
extern const DWORD word_punctuation_codes[];

bool is_word_blank_code(DWORD code);
bool is_word_punctuation_code(DWORD code);
