// The fixed speech attribute records of the reader: which style, level row and announcements
// each kind of spoken text gets.
#pragma once

#include <windows.h>

#include "levels.h"

extern const levels text_levels;             // text and focus contents
extern const levels label_levels;            // labels
extern const levels navigation_levels;       // text while the reading mode is 1
extern const levels char_levels;             // characters: caret moves, typed and deleted text
extern const levels char_plain_levels;       // pending character run of deleted text
extern const levels composition_levels;      // composition text longer than one character
extern const levels prompt_levels;           // names spoken inside prompts
extern const levels char_navigation_levels;  // characters while the reading mode is 1
extern const levels docread_levels;          // document reading

class ReaderSituation;
// `navigation_levels` when the situation's reading mode is 1, else `text_levels`.
const levels& reading_levels(const ReaderSituation* situation);
// `navigation_levels` when the situation's reading mode is 1, else `label_levels`.
const levels& label_reading_levels(const ReaderSituation* situation);
