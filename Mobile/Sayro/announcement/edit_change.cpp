// speak_edit_change: what changed inside the same text field between two situations: the
// composition of the input method, typed text (characters and words by the echo type), deleted
// text and caret moves, decided from the key pressed and the text runs of both situations.
#include <string.h>
#include <windows.h>

#include "announcements.h"
#include "area.h"
#include "area_extra.h"
#include "area_reading.h"
#include "focus.h"
#include "focus_announcement.h"
#include "focus_announcement_internal.h"
#include "mstring.h"
#include "qvl_mem.h"
#include "reader_levels.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "say_functions.h"
#include "settings_schema.h"
#include "situation.h"
#include "text_runs.h"
#include "typed_words.h"
#include "utterance.h"

namespace {

// Movement codes.
enum MOVE : DWORD {
  MOVE_NONE = 0, MOVE_LINE = 1, MOVE_PAGE = 2, MOVE_LEFT = 5, MOVE_RIGHT = 6, MOVE_HOME = 7,
  MOVE_END = 8, MOVE_WORD_LEFT = 9, MOVE_WORD_RIGHT = 10, MOVE_DELETE = 11, MOVE_BACKSPACE = 12,
  MOVE_UNRESOLVED = 13, MOVE_TYPED = 14, MOVE_CHARACTER = 15, MOVE_SENTENCE = 16,
  MOVE_PARAGRAPH = 17,
};
// The edit change flags, by index.
enum CHANGE : int {
  TEXT_CHANGED, MOVED_IN_LINE, LINE_CHANGED, WORD_EDGE, CARET_AT_END, ONE_BEFORE_END,
};
// Echo types.
constexpr DWORD ECHO_CHARACTERS = 0, ECHO_WORDS = 1, ECHO_NOTHING = 2, ECHO_BOTH = 3;
constexpr DWORD TYPED_BACKSPACE = 8, TYPED_TAB = 9, TYPED_ENTER = 13, TYPED_ESCAPE = 27;
constexpr DWORD ANNOUNCE_WORD_BITS = 0x3000;
constexpr int PASSWORD_STATE = 23;
constexpr WCHAR DEFAULT_PASSWORD_CHAR = '*';

struct Edit {
  ReaderSituation* rs;
  UString* us;
  ReaderSituation* before;
  const OutputSettings* output;
  TextRuns* runs;
  TextRuns* before_runs;
  long caret;
  long before_caret;
  DWORD* flags;
  DWORD typed_count = 0;
  DWORD typed_char = 0;
  // The move is the reader's own (a reading cursor's move that reads its element again), not a
  // key's or a change of the text.
  bool reader_move = false;
};

bool reading_cursor(const Edit& e) { return e.rs->reading_mode == READ_READING_CURSOR; }
const levels* char_record(const Edit& e) {
  return reading_cursor(e) ? &char_navigation_levels : &char_levels;
}
DWORD echo_type(const Edit& e) { return e.output != nullptr ? e.output->echo_type : 0; }
bool blank_lines_on(const Edit& e) { return e.output != nullptr && e.output->text_blanklines; }
bool newlines_on(const Edit& e) { return e.output != nullptr && (e.output->newlines & 1); }

void say_runs(const Edit& e, TextRuns* runs, long first, long end, const levels* record) {
  if (runs != nullptr && end > first) say_text_runs(runs, e.us, record, first, end, 0, e.rs, 0);
}

// The character at the caret (no runs: a blank line when that is spoken).
void say_char(const Edit& e) {
  if (e.runs == nullptr) {
    if (blank_lines_on(e)) e.us->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
    return;
  }
  say_runs(e, e.runs, e.caret, e.caret + 1, char_record(e));
}

// ---- The password field: its mask stands for every typed character ----

const Area* focus_area(const Edit& e) { return e.rs->current_info.focus_area; }

bool is_password_field(const Edit& e) {
  const Area* fa = focus_area(e);
  return fa != nullptr && fa->states[PASSWORD_STATE] == 1;
}

WCHAR password_char(const Edit& e) {
  const Area* fa = focus_area(e);
  WCHAR mask = fa != nullptr && fa->extra != nullptr ? fa->extra->password_char : 0;
  return mask != 0 ? mask : DEFAULT_PASSWORD_CHAR;
}

void say_masks(const Edit& e, DWORD count) {
  WCHAR mask[2] = {password_char(e), 0};
  for (DWORD i = 0; i < count; ++i) e.us->add_chars(mask, &char_levels, 0, 0, 0);
  e.us->flush();
}

// ---- Change flags ----

bool runs_differ(const Edit& e) {
  if (e.runs == nullptr) return false;
  if (e.before_runs == nullptr || e.runs->char_count != e.before_runs->char_count) return true;
  return TextRuns::texts_differ(e.runs, 0, e.before_runs, 0, e.runs->char_count) != 0;
}

// The control reader says where the caret's line lies against the previous focus's.
void set_flags_by_line_relation(Edit& e, Focus* focus) {
  DWORD relation = focus_change_links().line_relation(focus, e.before->chosen_focus);
  if (relation == LINE_RELATION_OTHER_LINE) e.flags[LINE_CHANGED] = 1;
  if (relation == LINE_RELATION_SAME_LINE) e.flags[MOVED_IN_LINE] = 1;
}

// The places of the two foci: a top beyond the threshold is another line.
void set_flags_by_focus_places(Edit& e) {
  const RECT& now = e.rs->current_info.loc.rectangle;
  const RECT& then = e.before->current_info.loc.rectangle;
  bool substitute = e.before->chosen_focus != nullptr &&
                    e.before->chosen_focus == e.before->substitute_focus;
  bool overlap = now.top < then.bottom && then.top < now.bottom;
  if (substitute && overlap) return;
  bool typing = e.before->has_pending_key() && e.before->key_record.coded_count != 0;
  long threshold = typing ? (now.bottom - now.top) / 4 : 0;
  if (labs(now.top - then.top) > threshold)
    e.flags[LINE_CHANGED] = 1;
  else if (now.left != then.left)
    e.flags[MOVED_IN_LINE] = 1;  // the caret index itself moves with every arrow key
}

void set_change_flags(Edit& e) {
  for (int i = 0; i < 6; ++i) e.flags[i] = 0;
  e.flags[TEXT_CHANGED] = runs_differ(e) || situation_texts_differ(e.rs, e.before);
  // FIXME: A multi-line edit's line record (its line-count and first-line words) is to set the
  // fallback code 13, the line flags and the reading of skipped lines first; no area carries
  // such a record yet.
  Focus* focus = e.rs->chosen_focus;
  if (focus != nullptr && (focus->state & FOCUS_STATUS_LINE_RELATION))
    set_flags_by_line_relation(e, focus);
  else
    set_flags_by_focus_places(e);
  if (e.runs == nullptr) return;
  long start = 0, end = 0;
  e.runs->word_at(e.caret, &start, &end);
  e.flags[WORD_EDGE] = start == e.caret;
  e.flags[CARET_AT_END] = e.runs->char_count <= e.caret;
  if (reading_cursor(e)) e.flags[ONE_BEFORE_END] = e.runs->char_count <= e.caret + 1;
}

// ---- Movement code ----

DWORD code_of_key(DWORD combined) {
  switch (combined) {
    case 0xC8: case 0xD0: return MOVE_LINE;
    case 0xC9: case 0xD1: case 0x100C7: return MOVE_PAGE;
    case 0xCB: return MOVE_LEFT;
    case 0xCD: return MOVE_RIGHT;
    case 0xC7: return MOVE_HOME;
    case 0xCF: return MOVE_END;
    case 0x100CB: case 0x200CB: return MOVE_WORD_LEFT;
    case 0x100CD: case 0x200CD: return MOVE_WORD_RIGHT;
    case 0xD3: return MOVE_DELETE;
    case 0x01: case 0x0E: return MOVE_BACKSPACE;
    default: return MOVE_NONE;
  }
}

DWORD movement_code(Edit& e, DWORD fallback) {
  DWORD code = e.rs->edit_movement;
  if (e.rs->continuous_cursor != nullptr) return code;
  const RSIT_WORKKEYINFO& keys = e.before->key_record;
  if (!e.before->has_pending_key()) {
    if (code != MOVE_NONE) return code;
    code = e.before->key_caused;
    if (code == MOVE_NONE && (e.flags[TEXT_CHANGED] || e.flags[MOVED_IN_LINE] ||
                              e.flags[LINE_CHANGED] || e.caret != e.before_caret))
      code = MOVE_UNRESOLVED;
    return code;
  }
  DWORD scan = (keys.key >> 7) & 0xFF;
  DWORD combined = scan | ((keys.key & 0x7F) << 16);
  Focus* focus = e.rs->chosen_focus;
  if (focus != nullptr) {
    DWORD mapped = focus->get_action_key(combined);
    if (mapped != 0) return mapped;
  }
  code = code_of_key(combined);
  if (code != MOVE_NONE) return code;
  DWORD last = keys.code;
  if (keys.coded_count != 0 && last != TYPED_BACKSPACE && last != TYPED_ESCAPE && last != fallback) {
    e.typed_count = keys.coded_count;
    e.typed_char = last;
    return MOVE_TYPED;
  }
  return last == fallback ? MOVE_LINE : MOVE_UNRESOLVED;
}

// Code 13 by what the caret and the text did; MOVE_NONE when nothing is to be said.
DWORD resolve_unresolved(Edit& e) {
  long moved = e.caret - e.before_caret;
  if (!e.flags[TEXT_CHANGED]) {
    if (moved == -1) return MOVE_LEFT;
    if (moved == 1) return MOVE_RIGHT;
    return moved == 0 ? MOVE_NONE : MOVE_WORD_RIGHT;
  }
  if (e.runs == nullptr || e.before_runs == nullptr) return MOVE_LINE;
  if (moved > 0) {
    bool front_same = !TextRuns::texts_differ(e.runs, 0, e.before_runs, 0, e.before_caret);
    long rest = e.runs->char_count - e.caret;
    bool back_same = rest == e.before_runs->char_count - e.before_caret &&
                     !TextRuns::texts_differ(e.runs, e.caret, e.before_runs, e.before_caret, rest);
    if (front_same && back_same) {
      e.typed_count = DWORD(moved);
      e.typed_char = e.runs->code_at(e.caret - 1);
      return MOVE_TYPED;
    }
    return MOVE_LINE;
  }
  if (e.flags[CARET_AT_END] && e.caret < e.before_caret) {
    for (long n = 1; n <= e.caret; ++n)
      if (!TextRuns::texts_differ(e.runs, e.caret - n, e.before_runs, e.caret - n, n)) {
        e.typed_count = DWORD(n);
        e.typed_char = e.runs->code_at(e.caret - 1);
        return MOVE_TYPED;
      }
  }
  return MOVE_LINE;
}

// ---- Typed text ----

void speak_and_drop_word(Edit& e) {
  if (e.rs->typed_word != nullptr && e.rs->typed_word->length > 0)
    e.us->add_mstring(e.rs->typed_word, &text_levels, 0, nullptr, 0);
  e.us->flush();
  drop_typed_word(e.rs);
}

bool same_as_last(const MSTRING* word, const MCHAR* c) {
  if (word->length == 0) return false;
  const MCHAR* last = word->Get(word->length - 1);
  return last->code == c->code && EqualRect(&last->rect, &c->rect);
}

void collect_typed_word(Edit& e, long first) {
  DWORD echo = echo_type(e);
  for (long i = first; i < e.caret; ++i) {
    const MCHAR* c = e.runs->char_at(i);
    bool ends_word = is_word_blank_code(c->code) || is_word_punctuation_code(c->code);
    if (!ends_word || echo == ECHO_WORDS) {
      if (e.rs->typed_word == nullptr) e.rs->typed_word = new MSTRING(0);
      if (e.rs->typed_word != nullptr && !same_as_last(e.rs->typed_word, c))
        e.rs->typed_word->Append(c);
    }
    if (!ends_word) continue;
    clear_announced_attributes(&e.us->announced_attributes, ANNOUNCE_WORD_BITS);
    speak_and_drop_word(e);
  }
}

bool is_blank_key_char(DWORD c) { return c == TYPED_TAB || c == ' ' || c == TYPED_ENTER; }

void speak_typed_characters(Edit& e, long first, bool new_line_said) {
  DWORD c = e.typed_char;
  if (e.runs == nullptr) {
    if (c == TYPED_TAB || c == ' ') {
      WCHAR model[2] = {WCHAR(c), 0};
      e.us->add_chars(model, &char_levels, 0, 0, 0);
    } else if (c == TYPED_ENTER) {
      if (newlines_on(e) && !new_line_said) e.us->add_prompt(PROMPT_NEW_LINE, 0);
    } else if (blank_lines_on(e)) {
      e.us->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
    }
    return;
  }
  if (e.caret == 0 || c == TYPED_BACKSPACE) return;
  if (is_blank_key_char(c)) {
    DWORD found = e.runs->code_at(first);
    if (found != c && !(c == ' ' && found == 0xA0)) {
      if (c == TYPED_ENTER) {
        if (newlines_on(e) && !new_line_said) e.us->add_prompt(PROMPT_NEW_LINE, 0);
      } else {
        WCHAR model[2] = {WCHAR(c), 0};
        e.us->add_chars(model, &char_levels, 0, 0, 0);
      }
      return;
    }
  }
  clear_announced_attributes(&e.us->announced_attributes, ANNOUNCE_WORD_BITS);
  say_runs(e, e.runs, first, e.caret, char_record(e));
}

void speak_typed_text(Edit& e) {
  long count = long(e.typed_count);
  if (e.runs != nullptr) count = count > e.caret ? e.caret : count;  // never before the text
  if (count < 0) count = 0;
  long first = e.caret - count;
  if (is_password_field(e)) {
    drop_typed_word(e.rs);
    DWORD echo = echo_type(e);
    if (echo != ECHO_NOTHING && e.typed_char != TYPED_BACKSPACE) say_masks(e, DWORD(count));
    return;
  }
  DWORD echo = echo_type(e);
  if ((echo == ECHO_WORDS || echo == ECHO_BOTH) && e.runs != nullptr) collect_typed_word(e, first);
  DWORD c = e.typed_char;
  if (c == TYPED_BACKSPACE || c == TYPED_TAB || c == TYPED_ENTER || c == ' ') speak_and_drop_word(e);
  bool new_line_said = false;
  if (newlines_on(e) && e.flags[LINE_CHANGED]) {
    e.us->add_prompt(PROMPT_NEW_LINE, 0);
    new_line_said = true;
  }
  if (echo == ECHO_WORDS || echo == ECHO_NOTHING) return;
  speak_typed_characters(e, first, new_line_said);
}

// ---- Other codes ----

// Numbers of the say functions.
constexpr int SAY_TEXT_CONTROL = 2;
constexpr int SAY_TEXT_WORD = 6;
constexpr int SAY_TEXT_SENTENCE = 30;
constexpr int SAY_TEXT_PARAGRAPH = 31;

long word_start(TextRuns* runs, long index) {
  if (runs == nullptr) return -1;
  long start = 0, end = 0;
  runs->word_at(index, &start, &end);
  return start;
}

// A later situation of the same word move (no new key) that shows the same text and word.
bool same_word_again(const Edit& e, DWORD code) {
  if (e.before->has_pending_key() || e.before->edit_movement != code || e.flags[TEXT_CHANGED])
    return false;
  long start = word_start(e.runs, e.caret);
  return start >= 0 && start == word_start(e.before_runs, e.before_caret);
}

// A word move: the line's edge when it stopped there, else the word.
void speak_word_move(Edit& e, DWORD code) {
  const DWORD* f = e.flags;
  bool left = code == MOVE_WORD_LEFT;
  if (!f[MOVED_IN_LINE] && (left ? f[WORD_EDGE] : f[CARET_AT_END])) {
    e.us->add_prompt(left ? int(PROMPT_TEXT_SOLN) : int(PROMPT_TEXT_EOLN), 0);
    return;
  }
  if (f[LINE_CHANGED]) {
    run_say_function(SAY_TEXT_WORD, e.us, e.rs);
    return;
  }
  if (same_word_again(e, code)) return;
  DWORD opposite = left ? MOVE_WORD_RIGHT : MOVE_WORD_LEFT;
  if (reading_cursor(e) && e.before->edit_movement == opposite)
    e.us->add_prompt(PROMPT_TEXT_BOUNDARY, 0);
  else
    run_say_function(SAY_TEXT_WORD, e.us, e.rs);
}

// A reader that names its elements' kinds (a web page's) has the kind of the element said after
// the element read again whole (the scheme's description is not said with it, so the reader
// names the kind even where the scheme would); a changed text (a select box's new option) or a
// line inside a field moved to by a key is said alone.
void say_reader_element_kind(Edit& e) {
  Focus* focus = e.rs->current_info.focus;
  DWORD prompt = focus != nullptr ? focus_change_links().element_kind_prompt(focus, true) : 0;
  if (prompt == 0) return;
  e.us->add_prompt(static_cast<int>(prompt), 0);
  e.us->flush();
}

void speak_move(Edit& e, DWORD code) {
  const DWORD* f = e.flags;
  bool before_at_end = e.before_runs != nullptr && e.before_runs->char_count <= e.before_caret;
  switch (code) {
    case MOVE_LINE:
      if (e.rs->current_info.focus_kind == FOCUS_KIND_TEXT && e.runs != nullptr) {
        say_runs(e, e.runs, 0, e.runs->char_count,
                 reading_cursor(e) ? &navigation_levels : &text_levels);
        if (e.reader_move) say_reader_element_kind(e);
      } else {
        say_focus_item(e.us, e.rs);
      }
      break;
    case MOVE_LEFT:
      if (!f[MOVED_IN_LINE] && f[WORD_EDGE])
        e.us->add_prompt(PROMPT_TEXT_SOLN, 0);
      else if (f[CARET_AT_END] && !before_at_end)
        e.us->add_prompt(PROMPT_TEXT_EOLN, 0);
      say_char(e);
      break;
    case MOVE_RIGHT:
      if (!f[MOVED_IN_LINE] && f[CARET_AT_END]) {
        e.us->add_prompt(PROMPT_TEXT_EOLN, 0);
      } else {
        if (f[WORD_EDGE] && !before_at_end) e.us->add_prompt(PROMPT_NEW_LINE, 0);
        say_char(e);
      }
      break;
    case MOVE_HOME:
      if (f[WORD_EDGE]) e.us->add_prompt(PROMPT_TEXT_SOLN, 0);
      say_char(e);
      break;
    case MOVE_END:
      if (f[CARET_AT_END]) e.us->add_prompt(PROMPT_TEXT_EOLN, 0);
      if (f[ONE_BEFORE_END]) e.us->add_prompt(PROMPT_TEXT_EOLN, 0);
      say_char(e);
      break;
    case MOVE_DELETE:
      say_deleted_text(e.us, e.before_runs, e.before_caret, e.before_caret + 1);
      break;
    case MOVE_BACKSPACE:
      if (e.before_caret > 0)
        say_deleted_text(e.us, e.before_runs, e.before_caret - 1, e.before_caret);
      break;
    case MOVE_CHARACTER:
      say_char(e);
      break;
    case MOVE_PAGE:
      run_say_function(SAY_TEXT_CONTROL, e.us, e.rs);
      break;
    case MOVE_WORD_LEFT:
    case MOVE_WORD_RIGHT:
      speak_word_move(e, code);
      break;
    case MOVE_SENTENCE:
      run_say_function(SAY_TEXT_SENTENCE, e.us, e.rs);
      break;
    case MOVE_PARAGRAPH:
      run_say_function(SAY_TEXT_PARAGRAPH, e.us, e.rs);
      break;
    default:
      break;
  }
}

// ---- Composition ----

constexpr DWORD MESSAGE_BEEP_DEFAULT = 0;
constexpr int FIND_IME_WINDOWS = 8;
constexpr DWORD IME_TEXT_FOCUS_METHOD = 13;

// The composition of the focus against the previous focus, as the control reader gives it.
void fill_composition(ReaderSituation* rs, Focus* focus) {
  WCHAR* text = nullptr;
  DWORD words[COMPOSITION_WORDS] = {};
  Focus* before = rs->previous != nullptr ? rs->previous->chosen_focus : nullptr;
  if (focus_change_links().composition_state(focus, before, words, &text) == 0) return;
  memcpy(rs->composition_state, words, sizeof words);
  if (rs->composition_text != nullptr) qvl_delete(rs->composition_text);
  rs->composition_text = text;
}

// The input method's own window over the window area: the line of its text in its focus.
bool speak_ime_window_text(Edit& e) {
  Situation* situation = e.rs->situation;
  Area* window_area = e.rs->current_info.window_area;
  if (situation == nullptr || window_area == nullptr) return false;
  Area* ime = situation->find_ime_on_top(window_area);
  if (ime == nullptr) return false;
  Focus* focus = situation->find_a_focus(FIND_IME_WINDOWS, nullptr, ime);
  if (focus == nullptr || focus->method != IME_TEXT_FOCUS_METHOD) return false;
  Area* text = ime->find_first_type_in_loc(TEXT, &focus->loc, 0);
  if (text == nullptr) return false;
  Area* first = text->first_segment_on_line(0);
  bool one_character = (first->text == nullptr || first->text->length < 2) &&
                       first->next_segment_on_line(0) == nullptr;
  speak_line_segments(first, e.us, 0, nullptr, one_character ? &char_levels : &composition_levels);
  e.us->flush();
  return true;
}

long text_length(const WCHAR* text) {
  long n = 0;
  while (text != nullptr && text[n] != 0) ++n;
  return n;
}

// True when the composition handling said what there was to say.
bool speak_composition(Edit& e) {
  const DWORD* now = e.rs->composition_state;
  const DWORD* then = e.before->composition_state;
  long length = text_length(e.rs->composition_text);
  long before_length = text_length(e.before->composition_text);
  if (length != 0 && speak_ime_window_text(e)) return true;
  if (e.caret < long(now[COMPOSITION_BEFORE])) return false;
  if (now[COMPOSITION_CHANGES] == 0) return length != 0;
  long committed_from = e.before_caret + long(then[COMPOSITION_AFTER]);
  if (length != 0) {
    if (!now[COMPOSITION_FLAG]) say_runs(e, e.runs, committed_from, e.caret, &char_levels);
    say_runs(e, e.runs, e.caret - long(now[COMPOSITION_BEFORE]),
             e.caret + long(now[COMPOSITION_AFTER]),
             length == 1 ? &char_levels : &composition_levels);
    return true;
  }
  const RSIT_WORKKEYINFO& keys = e.before->key_record;
  long before_text = e.before_runs != nullptr ? e.before_runs->char_count : 0;
  long now_text = e.runs != nullptr ? e.runs->char_count : 0;
  bool committed = before_length != 0 && (keys.coded_count == 0 || keys.code != TYPED_ESCAPE) &&
                   before_text != before_length + now_text;
  if (committed) {
    DWORD mode = now[COMPOSITION_MODE];
    if (mode >= 1 && mode <= 3) MessageBeep(MESSAGE_BEEP_DEFAULT);
    say_runs(e, e.runs, committed_from, e.caret, &char_levels);
    return true;
  }
  e.us->add_prompt(then[COMPOSITION_BEFORE] != 0 ? PROMPT_IME_CANCEL : PROMPT_IME_CANCEL_NEXT_WORD, 0);
  return true;
}

}  // namespace

void say_deleted_text(UString* us, TextRuns* runs, long first, long end) {
  if (runs == nullptr) return;
  deleted_text_record.first = first;
  deleted_text_record.record = char_levels;
  deleted_text_record.end = end;
  deleted_text_record.runs = runs;
  us->add_prompt(PROMPT_TEXT_DELETE, 0);
  us->flush();
  deleted_text_record.runs = nullptr;
}

void speak_edit_change(ReaderSituation* rs, UString* us, int* spoken, int stop_after_composition) {
  ReaderSituation* before = rs->previous;
  if (before == nullptr) return;
  Edit e{rs, us, before,
         reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr,
         rs->current_info.text_runs, before->current_info.text_runs,
         rs->current_info.caret_index, before->current_info.caret_index, rs->edit_change_flags};
  Focus* focus = rs->chosen_focus;
  if (focus != nullptr && (focus->state & FOCUS_STATUS_COMPOSITION)) {
    if (spoken != nullptr) *spoken = 0;
    fill_composition(rs, focus);
    // FIXME: A situation with composition text is to be marked as having seen a composition for
    // the installation of the next situation, which reads no such mark yet.
    if (speak_composition(e)) return;
  }
  if (stop_after_composition) return;
  if (before->current_info.focus_kind != FOCUS_KIND_TEXT &&
      (rs->edit_movement == MOVE_NONE || rs->edit_movement == MOVE_UNRESOLVED)) {
    // The same control, now with text: the text alone, as the echo of what was typed.
    int suppressed = element_kind_suppressed;
    element_kind_suppressed = 1;
    say_focus_item(us, rs);
    element_kind_suppressed = suppressed;
    return;
  }
  set_change_flags(e);
  e.reader_move = rs->edit_movement != MOVE_NONE && rs->continuous_cursor == nullptr && !before->has_pending_key();
  // The fallback code is 13 for an edit with a line record, which areas do not carry yet.
  DWORD code = movement_code(e, DWORD(-1));
  if (code == MOVE_UNRESOLVED) code = resolve_unresolved(e);
  rs->edit_movement = code;  // the next situation compares its move with this one
  if (code == MOVE_NONE) return;
  if (code == MOVE_TYPED) {
    speak_typed_text(e);
    return;
  }
  drop_typed_word(rs);
  speak_move(e, code);
}
