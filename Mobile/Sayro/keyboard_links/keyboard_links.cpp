// The keyboard modes as the rest of the reader reaches them: the reader window's command links,
// the settings interface's command runner, the operations engine's hot-key links, the options'
// prompt of a command row and the deleted-text record that text entry's deletions are spoken
// from.
#include "keyboard_links.h"

#include <cstring>
#include <new>

#include "keyboard_modes.h"
#include "operations_engine.h"
#include "option_links.h"
#include "reader_levels.h"
#include "say_functions.h"
#include "text_entry.h"
#include "utterance.h"

namespace {

MCharRun* deleted_run = nullptr;

// The deleted characters as the record's pending run, from index 0.
void fill_deleted_text(const WCHAR* text, int count) {
  auto* copy = new (std::nothrow) WCHAR[count + 1];
  if (copy == nullptr) return;
  memcpy(copy, text, sizeof(WCHAR) * count);
  copy[count] = 0;
  deleted_run = new MCharRun(copy);  // null when the pool is out of memory
  delete[] copy;
  if (deleted_run == nullptr) return;
  deleted_text_record.first = 0;
  deleted_text_record.end = count;
  deleted_text_record.record = char_levels;
  deleted_text_record.pending_run = deleted_run;
  deleted_text_record.runs = nullptr;
}

void empty_deleted_text() {
  deleted_text_record.pending_run = nullptr;
  deleted_text_record.first = deleted_text_record.end = 0;
  delete deleted_run;
  deleted_run = nullptr;
}

// The spoken name of a magnifier command's row, which an operation's parameter can name.
DWORD magnifier_command_prompt(DWORD command) {
  const HOTKEY_COMMAND* row = find_command(command);
  return row != nullptr && row->kind == COMMAND_KIND_MAGNIFIER ? row->prompt : 0;
}

}  // namespace

void fill_keyboard_links(OPERATIONS_ENGINE_LINKS* links) {
  links->key_describe_mode = key_describe_mode_active;
  links->refresh_dynamic_hotkeys = refresh_dynamic_hotkeys;
}

void fill_keyboard_links(TEXT_ENTRY_SPEECH* speech) {
  speech->fill_deleted_text = fill_deleted_text;
  speech->empty_deleted_text = empty_deleted_text;
}

void fill_keyboard_links(OPTION_LINKS* entries) { entries->command_prompt = magnifier_command_prompt; }
