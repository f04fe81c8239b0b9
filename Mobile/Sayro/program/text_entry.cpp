// Text entry: the buffer, its editing keys and what each key says.
#include "text_entry.h"

#include <cstring>
#include <new>

#include "command_table.h"
#include "keyboard_modes.h"
#include "links_tables.h"
#include "utterance.h"

TEXT_ENTRY_STATE text_entry;

namespace {

constexpr levels reading_levels(DWORD row, DWORD announce_bits) {
  return {row, 0, announce_bits, 0, 0, 0, 0};
}
const levels text_row_10 = reading_levels(10, 0);
const levels text_row_8_announce = reading_levels(8, 0x20);
const levels text_row_10_announce = reading_levels(10, 0x20);
const levels text_row_9_announce = reading_levels(9, 0x20);
const levels char_row_8 = reading_levels(8, 0);
const levels char_row_7_announce = reading_levels(7, 0x20);
const levels char_row_9_announce = reading_levels(9, 0x20);

void add_characters_to(UString& utterance, const WCHAR* text, DWORD first, int count, const levels* record) {
  MCharRun run(text);
  utterance.add_char_run(&run, record, first, count, 0);
}
void add_prompt_to(UString& utterance, int prompt) { utterance.add_prompt(prompt, 0); }
// The deleted-text record belongs to the say functions; the program's entry connects it.
void no_deleted_text(const WCHAR*, int) {}
void nothing() {}
void render_utterance(UString& utterance, int mode) { utterance.render(mode); }

const TEXT_ENTRY_SPEECH speech_defaults = {add_characters_to, add_prompt_to, no_deleted_text, nothing,
                                           render_utterance};

// ---- the buffer ----

// Sizes the buffer to n characters; false (buffer unchanged) when memory cannot be had.
bool size_buffer(DWORD n) {
  if (n + 1 > text_entry.capacity) {
    DWORD capacity = (n / TEXT_ENTRY_BUFFER_STEP + 1) * TEXT_ENTRY_BUFFER_STEP;
    auto* grown = new (std::nothrow) WCHAR[capacity]();
    if (grown == nullptr) return false;
    if (text_entry.buffer != nullptr) memcpy(grown, text_entry.buffer, sizeof(WCHAR) * text_entry.length);
    delete[] text_entry.buffer;
    text_entry.buffer = grown;
    text_entry.capacity = capacity;
  }
  for (DWORD i = text_entry.length; i < n; ++i) text_entry.buffer[i] = 0;
  text_entry.length = n;
  text_entry.buffer[n] = 0;
  if (text_entry.cursor > n) text_entry.cursor = n;
  return true;
}

void delete_range(UString& utterance, DWORD from, DWORD to) {
  text_entry.whole_text = false;
  if (text_entry.speak_deletions) {
    text_entry_speech.fill_deleted_text(text_entry.buffer + from, static_cast<int>(to - from));
    text_entry_speech.add_prompt(utterance, PROMPT_TEXT_DELETE_FIELD);
    text_entry_speech.empty_deleted_text();
  }
  memmove(text_entry.buffer + from, text_entry.buffer + to, sizeof(WCHAR) * (text_entry.length - to + 1));
  text_entry.length -= to - from;
  if (text_entry.cursor > text_entry.length) text_entry.cursor = text_entry.length;
}

void delete_all(UString& utterance) { delete_range(utterance, 0, text_entry.length); }

void read_character(UString& utterance, LONG index, const levels* record) {
  if (index < 0)
    text_entry_speech.add_prompt(utterance, PROMPT_TEXT_START_OF_LINE);
  else if (static_cast<DWORD>(index) >= text_entry.length)
    text_entry_speech.add_prompt(utterance, PROMPT_TEXT_END_OF_LINE);
  else
    text_entry_speech.add_characters(utterance, text_entry.buffer, static_cast<DWORD>(index), 1, record);
}

void read_text(UString& utterance, const levels* record) {
  if (text_entry.length != 0)
    text_entry_speech.add_characters(utterance, text_entry.buffer, 0, static_cast<int>(text_entry.length), record);
}

// ---- the keys ----

void type_character(UString& utterance, WCHAR character) {
  if (character < 32) {
    text_entry.whole_text = false;
    return;
  }
  if (text_entry.whole_text) {
    bool speak = text_entry.speak_deletions;
    text_entry.speak_deletions = false;
    delete_all(utterance);
    text_entry.speak_deletions = speak;
  }
  DWORD at = text_entry.cursor;
  if (size_buffer(text_entry.length + 1)) {
    memmove(text_entry.buffer + at + 1, text_entry.buffer + at, sizeof(WCHAR) * (text_entry.length - 1 - at));
    text_entry.buffer[at] = character;
    text_entry.cursor = at + 1;
    read_character(utterance, static_cast<LONG>(at), &char_row_8);
  }
  text_entry.whole_text = false;
}

void move_left(UString& utterance) {
  if (text_entry.whole_text && text_entry.length != 0) {
    text_entry.whole_text = false;
    text_entry.cursor = 0;
    read_character(utterance, 0, &char_row_8);
    return;
  }
  text_entry.whole_text = false;
  read_character(utterance, static_cast<LONG>(text_entry.cursor) - 1, &char_row_8);
  if (text_entry.cursor != 0) --text_entry.cursor;
}

void move_right(UString& utterance) {
  text_entry.whole_text = false;
  read_character(utterance, static_cast<LONG>(text_entry.cursor) + 1, &char_row_8);
  if (text_entry.cursor < text_entry.length) ++text_entry.cursor;
}

void backspace(UString& utterance) {
  if (text_entry.length != 0 && text_entry.whole_text) {
    delete_all(utterance);
  } else if (text_entry.cursor != 0) {
    --text_entry.cursor;
    delete_range(utterance, text_entry.cursor, text_entry.cursor + 1);
  } else {
    text_entry_speech.add_prompt(utterance, PROMPT_TEXT_START_OF_LINE);
  }
}

void delete_forward(UString& utterance) {
  if (text_entry.length != 0 && text_entry.whole_text)
    delete_all(utterance);
  else if (text_entry.cursor < text_entry.length)
    delete_range(utterance, text_entry.cursor, text_entry.cursor + 1);
  else
    text_entry_speech.add_prompt(utterance, PROMPT_TEXT_END_OF_LINE);
}

void leave_mode() {
  text_entry.active = false;
  clear_reader_mode_bits(READER_MODE_TEXT_ENTRY);
}

// Copies into the caller's string when it is large enough, else hands the buffer over.
void accept_text() {
  if (!text_entry.active) return;
  leave_mode();
  WCHAR** target = text_entry.caller_string;
  if (target == nullptr) return;
  if (*target != nullptr && text_entry.caller_capacity != nullptr && text_entry.length < *text_entry.caller_capacity) {
    memcpy(*target, text_entry.buffer, sizeof(WCHAR) * (text_entry.length + 1));
    return;
  }
  delete[] *target;
  *target = text_entry.buffer;
  if (text_entry.caller_capacity != nullptr) *text_entry.caller_capacity = text_entry.capacity;
  text_entry.buffer = nullptr;
  text_entry.capacity = text_entry.length = text_entry.cursor = 0;
}

void end_entry(int cancelled) {
  if (text_entry.end != nullptr) text_entry.end(cancelled);
}

void handle_key(UString& utterance, DWORD code, DWORD character) {
  switch (code) {
    case TEXT_KEY_CHARACTER: type_character(utterance, static_cast<WCHAR>(character)); break;
    case TEXT_KEY_LEFT: move_left(utterance); break;
    case TEXT_KEY_RIGHT: move_right(utterance); break;
    case TEXT_KEY_START:
      text_entry.cursor = 0;
      if (text_entry.length != 0) read_character(utterance, 0, &char_row_8);
      text_entry.whole_text = false;
      text_entry_speech.add_prompt(utterance, PROMPT_TEXT_START_OF_LINE);
      break;
    case TEXT_KEY_END:
      text_entry.cursor = text_entry.length;
      text_entry.whole_text = false;
      text_entry_speech.add_prompt(utterance, PROMPT_TEXT_END_OF_LINE);
      break;
    case TEXT_KEY_BACKSPACE: backspace(utterance); break;
    case TEXT_KEY_DELETE: delete_forward(utterance); break;
    case TEXT_KEY_ACCEPT:
      accept_text();
      end_entry(0);
      break;
    case TEXT_KEY_CANCEL:
      if (text_entry.active) {
        leave_mode();
        end_entry(1);
      }
      break;
    case 250: read_text(utterance, &text_row_10); break;
    case 251: read_text(utterance, &text_row_8_announce); break;
    case 252: read_text(utterance, &text_row_10_announce); break;
    case 253: read_text(utterance, &text_row_9_announce); break;
    case 254: read_character(utterance, static_cast<LONG>(text_entry.cursor), &char_row_8); break;
    case 255:
    case 256: read_character(utterance, static_cast<LONG>(text_entry.cursor), &char_row_7_announce); break;
    case 257: read_character(utterance, static_cast<LONG>(text_entry.cursor), &char_row_9_announce); break;
    default: break;
  }
}

}  // namespace

TEXT_ENTRY_SPEECH text_entry_speech = speech_defaults;

void set_text_entry_speech(const TEXT_ENTRY_SPEECH* speech) {
  text_entry_speech = speech_defaults;
  if (speech == nullptr) return;
  if (speech->add_characters) text_entry_speech.add_characters = speech->add_characters;
  if (speech->add_prompt) text_entry_speech.add_prompt = speech->add_prompt;
  if (speech->fill_deleted_text) text_entry_speech.fill_deleted_text = speech->fill_deleted_text;
  if (speech->empty_deleted_text) text_entry_speech.empty_deleted_text = speech->empty_deleted_text;
  if (speech->render) text_entry_speech.render = speech->render;
}

void start_text_entry(WCHAR** caller_string, DWORD* caller_capacity, TEXT_ENTRY_END end, int prompt) {
  if (text_entry.active) return;
  text_entry.end = end;
  text_entry.active = true;
  set_reader_mode_bits(READER_MODE_TEXT_ENTRY, 0);
  text_entry.caller_string = caller_string;
  text_entry.caller_capacity = caller_capacity;
  const WCHAR* initial = caller_string != nullptr ? *caller_string : nullptr;
  DWORD length = initial != nullptr ? static_cast<DWORD>(wcslen(initial)) : 0;
  text_entry.length = 0;
  text_entry.cursor = 0;
  if (size_buffer(length) && length != 0) memcpy(text_entry.buffer, initial, sizeof(WCHAR) * length);
  text_entry.cursor = text_entry.length;
  text_entry.whole_text = true;
  text_entry.speak_deletions = true;
  text_entry.pending_prompt = prompt;
  text_entry_key(TEXT_KEY_READ_TEXT, 0, 1);
}

void text_entry_key(DWORD code, DWORD character, DWORD render_mode) {
  UString utterance;
  utterance.mode_bits |= TEXT_ENTRY_UTTERANCE_MODE;
  if (text_entry.pending_prompt != 0) {
    text_entry_speech.add_prompt(utterance, text_entry.pending_prompt);
    text_entry.pending_prompt = 0;
  }
  handle_key(utterance, code, character);
  if (!text_entry.active) return;
  utterance.flush();
  if (utterance.block_count == 0 && render_mode == 0) return;
  text_entry_speech.render(utterance, static_cast<int>(render_mode));
}

int text_entry_active() { return text_entry.active ? 1 : 0; }

void state_change_hook(int, DWORD) {}

void reset_text_entry() {
  delete[] text_entry.buffer;
  text_entry = TEXT_ENTRY_STATE{};
}

LINKS_TABLE text_entry_speech_table() {
  // Adding characters and prompts and rendering work on the utterance itself from the start.
  static constexpr TEXT_ENTRY_SPEECH stand_ins = {nullptr, nullptr, no_deleted_text, nothing, nullptr};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(TEXT_ENTRY_SPEECH, add_characters),
      LINK_ENTRY_OF(TEXT_ENTRY_SPEECH, add_prompt),
      LINK_ENTRY_OF(TEXT_ENTRY_SPEECH, fill_deleted_text),
      LINK_ENTRY_OF(TEXT_ENTRY_SPEECH, empty_deleted_text),
      LINK_ENTRY_OF(TEXT_ENTRY_SPEECH, render)};
  return links_table("TEXT_ENTRY_SPEECH", text_entry_speech, stand_ins, entries);
}
