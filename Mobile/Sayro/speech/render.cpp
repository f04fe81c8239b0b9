// UString::render and the operations around it: admission, blocks, items, separators, emitting
// runs and starting speech.
#include "render.h"
#include "links_tables.h"

#include <mmsystem.h>
#include <stdio.h>
#include <wchar.h>

#include "char_tables.h"
#include "levels.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "spoken_history.h"
#include "utterance.h"

RenderState render_state;

namespace {

constexpr DWORD LEVEL_STOP_BIT = 1;
constexpr DWORD FIRST_SPECIAL = 0x10000;
constexpr DWORD ORDINARY_AGAIN = 0x14800;
constexpr DWORD BRAILLE_FIRST = 0x10600;
constexpr DWORD BRAILLE_LAST = 0x107FF;
constexpr DWORD QUOTE_OPEN = 0x00AB;
constexpr DWORD QUOTE_CLOSE = 0x00BB;
constexpr DWORD SPELLING_STEP = 50;
constexpr DWORD LONG_SPELLING = 50;
constexpr DWORD PAUSE_MS = 50;
constexpr DWORD LONG_PAUSE_MS = 400;
constexpr DWORD SPELLED_PAUSE_MS = 100;
constexpr DWORD HEXADECIMAL_PAUSE_MS = 50;
constexpr DWORD EARLY_START_MS = 500;
constexpr DWORD CLASS_LETTER = 2;
constexpr DWORD CLASS_SPELLING_GAP = 5;
constexpr DWORD CLASS_BLANK = 10;
constexpr BYTE ATTRIBUTE_CAPITAL = 1;
constexpr BYTE ATTRIBUTE_SMALL = 2;
constexpr DWORD ROLE_PROMPT = 1;
// The parameter indices the renderer sets: volume, speed, language and voice language.
constexpr int PARAM_VOLUME = 0;
constexpr int PARAM_SPEED = 1;
constexpr int PARAM_LANGUAGE = 4;
constexpr int PARAM_VOICE_LANGUAGE = 5;

LONG* no_role_voice(DWORD) { return nullptr; }
const SynthSpecialCode* no_special_codes(DWORD* count) {
  *count = 0;
  return nullptr;
}
DWORD same_language(DWORD language) { return language; }

// The utterance being rendered: its render text is the run being built.
UString* rendering = nullptr;
// The language of the block being rendered, as the level table chose it.
DWORD block_language = 0;

RenderState& st = render_state;

void empty_render_text() { rendering->render_length = 0; }

void emit_run(DWORD mark);

// Writes one unit into the run; a unit that finds no room ends the run: what is there is
// emitted and the rest of the run dropped.
void append_unit(WCHAR unit) {
  if (st.run_dropped) return;
  if (!rendering->room_in_render_text()) {
    emit_run(st.previous_mark);
    st.run_dropped = true;
    return;
  }
  rendering->render_text[rendering->render_length++] = unit;
}

void append_code(DWORD code) {
  WCHAR unit = static_cast<WCHAR>(code & 0xFFFF);
  if (code == TEXT_APOSTROPHE) unit = u'\'';
  append_unit(unit);
  st.previous_mark = st.current_mark;
}

// Texts read by description keep only what the synthesiser can say.
void append_text(const WCHAR* text, DWORD kind) {
  bool filtered = kind == READ_OWN_TEXT || kind == READ_FIRST_DESCRIPTION ||
                  kind == READ_SECOND_DESCRIPTION;
  for (const WCHAR* unit = text; *unit != 0; ++unit) {
    if (filtered && synth_links.synth_char_class(*unit) > 1) continue;
    append_code(*unit);
  }
}

DWORD role_of_run() {
  if (speech_link.param_index[PARAM_VOICE_LANGUAGE] < 0) return st.block_style;
  if (st.block_language_choice == LANGUAGE_CHOICE_PROMPT) return ROLE_PROMPT;
  if (st.block_language_choice == LANGUAGE_CHOICE_GIVEN &&
      st.run_language == voice_links.prompt_language() &&
      st.run_language != voice_links.screen_language())
    return ROLE_PROMPT;
  return st.block_style;
}

// Sets one parameter for this call, remembering its previous contents.
void set_for_call(LONG* values, int index, LONG value, LONG* saved) {
  if (values == nullptr || index < 0) return;
  *saved = values[index];
  values[index] = value;
}

void restore_after_call(LONG* values, int index, LONG saved) {
  if (values != nullptr && index >= 0) values[index] = saved;
}

void send_run(DWORD mark) {
  LONG* values = render_links.role_voice(role_of_run());
  if (values == nullptr) values = speech_link.live_values;
  const int* index = speech_link.param_index;
  LONG language = static_cast<LONG>(st.run_language);
  if (values != nullptr && index[PARAM_VOICE_LANGUAGE] >= 0)
    language = static_cast<LONG>(static_cast<DWORD>(values[index[PARAM_VOICE_LANGUAGE]]) >> 16);
  LONG saved[3] = {};
  set_for_call(values, index[PARAM_LANGUAGE], language, &saved[0]);
  set_for_call(values, index[PARAM_VOLUME], static_cast<LONG>(st.run_volume), &saved[1]);
  set_for_call(values, index[PARAM_SPEED], static_cast<LONG>(st.run_speed), &saved[2]);
  if (record_and_append(speech_link.handle, rendering->render_text, rendering->render_length,
                        mark, values, st.run_kind) != 0)
    speech_link.idle = true;
  restore_after_call(values, index[PARAM_SPEED], saved[2]);
  restore_after_call(values, index[PARAM_VOLUME], saved[1]);
  restore_after_call(values, index[PARAM_LANGUAGE], saved[0]);
}

void emit_run(DWORD mark) {
  st.run_dropped = false;
  if (rendering->render_length == 0) return;
  if (speech_link.handle == 0 || !speech_link.speech_on)
    speech_link.idle = true;
  else
    send_run(mark);
  empty_render_text();
}

// Emits the run and starts speech on what is queued, leaving the run kind plain.
void start_early(DWORD emitted_mark) {
  emit_run(emitted_mark);
  st.run_kind = RUN_PLAIN;
  start_speaking(st.current_mark);
  empty_render_text();
}

DWORD less_early_start(DWORD pause) { return pause > EARLY_START_MS ? pause - EARLY_START_MS : 0; }

// The synthesiser's pause code for a due pause, which it reduces; false when there is none.
bool take_pause_code(DWORD* pause, DWORD* code) {
  DWORD count = 0;
  const SynthSpecialCode* codes = render_links.special_codes(&count);
  const SynthSpecialCode* fitting = nullptr;
  const SynthSpecialCode* longer = nullptr;
  for (DWORD index = 0; codes != nullptr && index < count; ++index) {
    const SynthSpecialCode& entry = codes[index];
    if (entry.value >= FIRST_SPECIAL) continue;
    if (entry.value <= *pause) {
      if (fitting == nullptr || entry.value > fitting->value) fitting = &entry;
    } else if (longer == nullptr || entry.value < longer->value) {
      longer = &entry;
    }
  }
  // A zero-length code would never use the pause up.
  if (fitting != nullptr && fitting->value != 0) {
    *pause -= fitting->value;
    *code = fitting->code;
    return true;
  }
  if (longer == nullptr) return false;
  *pause = 0;
  *code = longer->code;
  return true;
}

void resolve_pause(bool* appended) {
  while (st.pause != 0) {
    DWORD code = 0;
    if (take_pause_code(&st.pause, &code)) {
      append_code(code);
      *appended = true;
    } else {
      start_early(st.previous_mark);
      st.pause = less_early_start(st.pause);
    }
  }
}

void resolve_spaces(bool* appended) {
  if (!st.need_space && st.space_count == 0) return;
  if (st.run_kind != RUN_PLAIN) {
    emit_run(st.previous_mark);
    st.run_kind = RUN_PLAIN;
  }
  DWORD spaces = st.space_count != 0 ? st.space_count : 1;
  for (DWORD index = 0; index < spaces; ++index) append_code(u' ');
  st.need_space = false;
  st.space_count = 0;
  *appended = true;
}

// The separators due before a character.
void before_character() {
  DWORD entry_mark = st.previous_mark;
  bool appended = false;
  if (st.reset) {
    st.need_space = st.sentence_end = st.long_flag = false;
    st.space_count = st.pause = st.spelling_counter = 0;
  }
  if (st.long_flag) {
    if (!st.sentence_end && st.pause == 0) st.pause = SPELLED_PAUSE_MS;
    st.long_flag = false;
    st.spelling_counter = 0;
  }
  if (st.sentence_end) {
    st.sentence_end = false;
    st.spelling_counter = 0;
    st.pause = less_early_start(st.pause);
    start_early(st.previous_mark);
    st.need_space = false;
    st.space_count = 0;
  }
  resolve_pause(&appended);
  resolve_spaces(&appended);
  if (appended && st.current_mark != entry_mark) {
    emit_run(entry_mark);
    st.previous_mark = entry_mark;
  }
  st.reset = false;
}

void in_run_of(DWORD kind, DWORD language) {
  if (st.run_kind == kind && st.run_language == language) return;
  emit_run(st.current_mark);
  st.run_kind = kind;
  st.run_language = language;
}

void count_spelling(const SpeechItem* item, bool spelling_block) {
  if (!spelling_block) return;
  if (item->char_class == CLASS_BLANK || item->char_class == CLASS_SPELLING_GAP) {
    if (st.spelling_counter != 0) st.spelling_counter += SPELLING_STEP;
  } else {
    st.spelling_counter += item->char_class == CLASS_LETTER ? 2 : 1;
  }
  if (st.spelling_counter > LONG_SPELLING) st.long_flag = true;
}

bool closing_quote_after(const ItemBlock* block, DWORD index) {
  for (DWORD later = index + 1; later < block->count; ++later)
    if (block->items[later]->code == QUOTE_CLOSE) return true;
  return false;
}

void append_hexadecimal(DWORD code) {
  char digits[12];
  snprintf(digits, sizeof digits, code < FIRST_SPECIAL ? "%04lx" : "%lx",
           static_cast<unsigned long>(code));
  for (const char* digit = digits; *digit != 0; ++digit) append_code(static_cast<BYTE>(*digit));
}

// A description is said in the language of the table it comes from. The default table, made
// current for a voice whose language has no table of its own, is the file of one language: its
// descriptions go in that language, which the synthesiser takes (the default value itself is
// none of its languages, and a run in it would be refused and lost).
DWORD item_language(DWORD kind) {
  if (kind != READ_FIRST_DESCRIPTION && kind != READ_SECOND_DESCRIPTION) return block_language;
  DWORD table_language = reader_char_tables != nullptr ? reader_char_tables->current_language : 0;
  if (table_language == DEFAULT_LANGUAGE) table_language = CHAR_TABLE_FALLBACK_FILE_LANGUAGE;
  return render_links.reverse_substitute_language(table_language);
}

bool word_break_inside(const ItemBlock* block, DWORD index) {
  if (index == 0) return false;
  return (block->items[index]->attribute & ATTRIBUTE_CAPITAL) != 0 &&
         (block->items[index - 1]->attribute & ATTRIBUTE_SMALL) != 0;
}

// Codes without a character of their own: separators due and a spelling counter that grows.
void separator_item(DWORD code) {
  if (code == PAUSE)
    st.pause = PAUSE_MS;
  else if (code == LONG_PAUSE)
    st.pause = LONG_PAUSE_MS;
  else if (code == END_OF_PHRASE)
    st.sentence_end = true;
  else if (code == u' ')
    ++st.space_count;
  else
    st.need_space = true;
  if (code != END_OF_PHRASE && st.spelling_counter != 0) st.spelling_counter += SPELLING_STEP;
}

struct ItemWalk {
  const ItemBlock* block;
  bool spelling_block;
  bool quoting = false;

  void item(DWORD index) {
    const SpeechItem* it = block->items[index];
    DWORD code = it->code;
    DWORD kind = it->reading_kind;
    if (code >= BRAILLE_FIRST && code <= BRAILLE_LAST) return;
    if (quoting) return quoted(code);
    if (code == QUOTE_OPEN && closing_quote_after(block, index)) {
      quoting = true;
      st.need_space = true;
      return;
    }
    if (it->own_text != nullptr) return own_text(it, kind);
    if (kind == READ_SPELLED || kind == READ_HEXADECIMAL) return spelled(it, kind);
    if (kind == READ_SILENT) {
      st.need_space = true;
      if (st.spelling_counter != 0) st.spelling_counter += SPELLING_STEP;
      return;
    }
    if (kind == READ_OWN_TEXT) {
      if (st.spelling_counter != 0) st.spelling_counter += SPELLING_STEP;
      return;
    }
    if (code >= FIRST_SPECIAL && code < ORDINARY_AGAIN) return separator_item(code);
    if (code == u' ') return separator_item(code);
    ordinary(index, code, kind);
  }

  void quoted(DWORD code) {
    if (code == QUOTE_CLOSE) {
      quoting = false;
      st.need_space = true;
      return;
    }
    before_character();
    in_run_of(RUN_QUOTED, block_language);
    append_code(code);
  }

  void own_text(const SpeechItem* it, DWORD kind) {
    if (it->own_text[0] != 0) {
      count_spelling(it, spelling_block);
      st.need_space = true;
      before_character();
      in_run_of(RUN_PLAIN, item_language(kind));
      append_text(it->own_text, kind);
    }
    st.need_space = true;
  }

  void spelled(const SpeechItem* it, DWORD kind) {
    count_spelling(it, spelling_block);
    st.need_space = false;
    before_character();
    in_run_of(RUN_SPELLED, item_language(kind));
    if (kind == READ_HEXADECIMAL) {
      append_hexadecimal(it->code);
      st.pause = HEXADECIMAL_PAUSE_MS;
    } else {
      append_code(it->code);
    }
  }

  void ordinary(DWORD index, DWORD code, DWORD kind) {
    if (word_break_inside(block, index)) st.need_space = true;
    if (st.spelling_counter > LONG_SPELLING) st.long_flag = true;
    before_character();
    in_run_of(RUN_PLAIN, item_language(kind));
    append_code(code);
  }
};

bool is_spelling_block() {
  if (reader_level_table == nullptr) return false;
  DWORD kind = reader_level_table->reading_kind(CLASS_LETTER);
  return kind == READ_FIRST_DESCRIPTION || kind == READ_SECOND_DESCRIPTION;
}

void choose_block_voice(const ItemBlock* block) {
  block_language = block->voice.screen_language;
  if (reader_level_table != nullptr) {
    reader_level_table->apply_levels(block->record, block->voice.screen_language);
    block_language = reader_level_table->current_language;
  }
  st.run_language = block_language;
  st.run_volume = block->voice.volume;
  st.run_speed = block->voice.speed;
  st.block_style = block->record.style;
  st.block_language_choice = block->record.language_choice;
}

void render_block(const ItemBlock* block) {
  empty_render_text();
  st.previous_mark = st.current_mark;
  if (block->index_mark != 0) st.current_mark = block->index_mark;
  st.need_space = true;
  choose_block_voice(block);
  ItemWalk walk{block, is_spelling_block()};
  st.spelling_counter = 0;
  for (DWORD index = 0; index < block->count; ++index) walk.item(index);
  if (st.spelling_counter != 0) st.long_flag = true;
  emit_run(st.current_mark);
}

// The blocks in order; true when a block started speech early (flag 1).
bool render_blocks(UString* utterance) {
  bool early_seen = false;
  st.current_mark = utterance->block_count != 0 ? utterance->blocks[0]->index_mark : 0;
  st.queued = false;
  for (DWORD index = 0; index < utterance->block_count; ++index) {
    const ItemBlock* block = utterance->blocks[index];
    speech_link.speech_on = block->voice.speech_on != 0;
    if (speech_link.speech_on) st.remembered_speech_on = true;
    if ((block->flags & BLOCK_SUPERSEDED) != 0) continue;
    if ((block->flags & BLOCK_START_EARLY) != 0 && !early_seen) {
      early_seen = true;
      if (st.queued) {
        st.queued = false;
        start_speaking(st.current_mark);
        empty_render_text();
      }
    } else {
      st.queued = true;
    }
    render_block(block);
  }
  return early_seen;
}

// Admission by speech level and render mode; false drops the utterance.
bool admit(DWORD level, int* mode) {
  DWORD last = st.last_level;
  if ((level ^ last) == LEVEL_STOP_BIT && (level & LEVEL_STOP_BIT) == 0) *mode = 0;
  if ((level & ~LEVEL_STOP_BIT) < (last & ~LEVEL_STOP_BIT)) {
    if (is_speaking()) return false;
    st.last_level = 3;
  }
  return !(*mode == 2 && is_speaking());
}

void give_pending_mark(UString* utterance) {
  DWORD mark = utterance->pending_index_mark;
  if (mark == 0) return;
  for (DWORD index = utterance->block_count; index > 0; --index) {
    ItemBlock* block = utterance->blocks[index - 1];
    if (block->index_mark != 0) break;
    block->index_mark = mark;
  }
}

}  // namespace

RenderLinks render_links = {no_role_voice, no_special_codes, same_language};

void reset_render_links() { render_links = {no_role_voice, no_special_codes, same_language}; }

void UString::render(int mode) {
  flush();
  DWORD level = highest_level != 0 ? highest_level : 3;
  if (!admit(level, &mode)) return;
  rendering = this;
  give_pending_mark(this);
  bool saved_on = speech_link.speech_on;
  st.current_mark = 0;
  st.reset = !st.queued;
  st.queued = true;
  st.pause = 0;
  if (mode != 0 && (level & LEVEL_STOP_BIT) != 0) {
    if (st.remembered_speech_on) speech_link.speech_on = true;
    stop_speech();
  }
  st.run_kind = RUN_PLAIN;
  st.long_flag = false;
  st.remembered_speech_on = saved_on;
  speech_link.speech_on = saved_on;
  bool early_seen = render_blocks(this);
  speech_link.speech_on = st.remembered_speech_on;
  if (!early_seen) {
    start_speaking(st.current_mark);
    empty_render_text();
  }
  st.last_level = level;
  speech_link.speech_on = saved_on;
  rendering = nullptr;
}

void speak_prompt(int number, DWORD level, int mode) {
  UString utterance;
  utterance.set_level(level);
  utterance.add_prompt(number, 0);
  utterance.flush();
  if (utterance.block_count != 0) utterance.render(mode);
}

void reset_render_stop_flag() { st.remembered_speech_on = false; }

void start_speaking(DWORD mark) {
  if (speech_link.handle == 0 || !speech_link.speech_on) {
    speech_link.idle = true;
    return;
  }
  if (speech_link.silence_file_set) PlaySoundW(speech_link.silence_file, nullptr, 0);
  if (record_and_speak(speech_link.handle, mark, 0) != 0) {
    speech_link.idle = true;
    return;
  }
  speech_link.halted = false;
  speech_link.idle = false;
}

LONG last_index_reached(int* failed) {
  DWORD last = 0;
  DWORD speaking = 0;
  if (speech_link.handle == 0 || zym_calls.index(speech_link.handle, &last, &speaking) != 0) {
    *failed = 1;
    return -1;
  }
  *failed = 0;
  return static_cast<LONG>(last);
}

int is_speaking() {
  if (speech_link.handle == 0 || speech_link.halted) return 0;
  DWORD last = 0;
  DWORD speaking = 0;
  if (zym_calls.index(speech_link.handle, &last, &speaking) != 0) return 0;
  return speaking != 0 ? 1 : 0;
}

LINKS_TABLE render_links_table() {
  static constexpr RenderLinks stand_ins = {no_role_voice, no_special_codes, same_language};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(RenderLinks, role_voice),
      LINK_ENTRY_OF(RenderLinks, special_codes),
      LINK_ENTRY_OF(RenderLinks, reverse_substitute_language)};
  return links_table("RenderLinks", render_links, stand_ins, entries);
}
