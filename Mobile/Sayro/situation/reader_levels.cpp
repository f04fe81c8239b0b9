// The fixed speech attribute records.
#include "reader_levels.h"

#include "reader_situation.h"

const levels text_levels = {0, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_TEXT, 0, 0};
const levels label_levels = {0, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_LABEL, 0, 0};
const levels navigation_levels = {0, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_NAVIGATION, 0, 0};
const levels char_levels = {8, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_TEXT, 0, 0};
const levels char_plain_levels = {8, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_AUTO, 0, 0};
const levels composition_levels = {7, 0, 0x20, 0, STYLE_AUTO, 0, 0};
const levels prompt_levels = {0, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_PROMPT, 0, 0};
const levels char_navigation_levels = {8, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_NAVIGATION, 0, 0};
const levels docread_levels = {0, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_CONT, 0, 0};

namespace {
bool in_reading_cursor_mode(const ReaderSituation* situation) {
  return situation != nullptr && situation->reading_mode == READ_READING_CURSOR;
}
}  // namespace

const levels& reading_levels(const ReaderSituation* situation) {
  return in_reading_cursor_mode(situation) ? navigation_levels : text_levels;
}

const levels& label_reading_levels(const ReaderSituation* situation) {
  return in_reading_cursor_mode(situation) ? navigation_levels : label_levels;
}
