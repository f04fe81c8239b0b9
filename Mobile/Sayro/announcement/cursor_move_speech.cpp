// What a reading-cursor movement within a line says: the character or the word it reached, or
// the line's edge where it could go no further, rather than the whole line again; and what a
// link or heading move that found nothing says: the end, or the element the cursor stays on.
#include <windows.h>

#include "area_reading.h"
#include "focus_announcement.h"
#include "focus_announcement_internal.h"
#include "reader_levels.h"
#include "reader_situation.h"
#include "say_functions.h"
#include "mchar.h"
#include "text_runs.h"
#include "utterance.h"

namespace {

constexpr int SAY_TEXT_WORD = 6;
constexpr int SAY_ITEM = 18;
constexpr int PROMPT_END_OF_PAGE = 1401;  // "end of page"

bool is_within_line(DWORD unit) {
  switch (unit) {
    case UNIT_CHAR_BEFORE: case UNIT_CHAR_AFTER: case UNIT_LINE_START: case UNIT_LINE_END:
    case UNIT_WORD_BEFORE: case UNIT_WORD_AFTER: case UNIT_FIRST_CHAR: case UNIT_END_OF_PAGE:
    case UNIT_ELEMENT_AGAIN: return true;
    default: return false;
  }
}

void say_cursor_character(ReaderSituation* rs, UString* us) {
  TextRuns* runs = rs->current_info.text_runs;
  long caret = rs->current_info.caret_index;
  if (runs == nullptr || caret < 0 || caret >= runs->char_count) return;
  say_text_runs(runs, us, &char_navigation_levels, caret, caret + 1, 0, rs, 0);
}

// The element a window's cursor stays on: the first line of its text (a cursor left at a
// view's top, on no line, holds the whole view), else its item, else (a window without a
// focus, the cursor at its top) the first line of the area it is in.
void say_element_again(ReaderSituation* rs, UString* us) {
  us->flush();
  DWORD blocks = us->block_count;
  TextRuns* runs = rs->current_info.text_runs;
  if (runs != nullptr && runs->char_count > 0) {
    long top = runs->char_at(0)->rect.top, end = 1;
    while (end < runs->char_count && runs->char_at(end)->rect.top == top) ++end;
    say_text_runs(runs, us, &navigation_levels, 0, end, 0, rs, 0);
  } else {
    run_say_function(SAY_ITEM, us, rs);
  }
  us->flush();
  if (us->block_count == blocks && rs->current_info.focus_area != nullptr)
    say_first_line(rs->current_info.focus_area, us);
}

}  // namespace

bool speak_cursor_move_within_line(ReaderSituation* rs, UString* us) {
  DWORD unit = rs->movement_unit;
  if (rs->reading_mode != READ_READING_CURSOR || !is_within_line(unit)) return false;
  rs->movement_unit = UNIT_NONE;  // said once: a later announcement reads the place as usual
  bool moved = rs->movement_moved != 0;
  switch (unit) {
    case UNIT_CHAR_BEFORE:
    case UNIT_LINE_START:
      if (!moved || unit == UNIT_LINE_START) us->add_prompt(PROMPT_TEXT_SOLN, 0);
      if (moved) say_cursor_character(rs, us);
      break;
    case UNIT_CHAR_AFTER:
    case UNIT_LINE_END:
      if (!moved || unit == UNIT_LINE_END) us->add_prompt(PROMPT_TEXT_EOLN, 0);
      if (moved) say_cursor_character(rs, us);
      break;
    case UNIT_END_OF_PAGE: us->add_prompt(PROMPT_END_OF_PAGE, 0); break;
    case UNIT_ELEMENT_AGAIN: say_element_again(rs, us); break;
    case UNIT_WORD_BEFORE:
    case UNIT_WORD_AFTER:
      if (moved)
        run_say_function(SAY_TEXT_WORD, us, rs);
      else
        us->add_prompt(unit == UNIT_WORD_BEFORE ? int(PROMPT_TEXT_SOLN) : int(PROMPT_TEXT_EOLN), 0);
      break;
    default:
      say_cursor_character(rs, us);
      break;
  }
  us->flush();
  return true;
}
