// The program's connection of the keyboard modes: text entry's deletions reach the say
// functions' deleted-text record while the prompt "text_delete" is added, and an operation's
// parameter that names a command row gets the row's prompt.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "link_records.h"
#include "keyboard_links.h"
#include "keyboard_modes.h"
#include "kernel/internal/clock.h"
#include "mchar.h"
#include "operations_engine.h"
#include "option_links.h"
#include "option_prompts.h"
#include "options.h"
#include "reader_links.h"
#include "say_functions.h"
#include "text_entry.h"
#include "utterance.h"

namespace {

// The keyboard modes' entries as the program wires them.
void wire_keyboard_modes() {
  set_filled_links(reader_command_links, set_reader_command_links, {fill_keyboard_mode_links});
  connect_settings_command_runner();
  set_filled_links(operations_engine_links(), set_operations_engine_links, {fill_keyboard_links});
  set_filled_links(text_entry_speech, set_text_entry_speech, {fill_keyboard_links});
  set_filled_links(option_links(), set_option_links, {fill_keyboard_links});
}

std::u16string deleted_when_prompted;

void read_record_at_prompt(UString&, int prompt) {
  if (prompt != PROMPT_TEXT_DELETE_FIELD) return;
  const DELETED_TEXT_RECORD& d = deleted_text_record;
  if (d.pending_run == nullptr) return;
  for (long i = d.first; i < d.end && i < static_cast<long>(d.pending_run->count); ++i)
    deleted_when_prompted += static_cast<char16_t>(d.pending_run->chars[i].code);
}

TEST(KeyboardLinks, TextEntryDeletionsFillTheDeletedTextRecordForItsPrompt) {
  host::clock::use_virtual(true);
  reset_keyboard_modes();
  wire_keyboard_modes();
  TEXT_ENTRY_SPEECH speech = text_entry_speech;
  speech.add_prompt = read_record_at_prompt;
  speech.add_characters = [](UString&, const WCHAR*, DWORD, int, const levels*) {};
  speech.render = [](UString&, int) {};
  text_entry_speech = speech;

  WCHAR* text = new WCHAR[8]{u'a', u'b', u'c', u'd', u'e', u'f', 0};
  DWORD capacity = 8;
  start_text_entry(&text, &capacity, nullptr, 0);
  text_entry_key(TEXT_KEY_LEFT, 0, 1);
  for (int i = 0; i < 3; ++i) text_entry_key(TEXT_KEY_RIGHT, 0, 1);
  text_entry_key(TEXT_KEY_BACKSPACE, 0, 1);
  EXPECT_EQ(deleted_when_prompted, u"c");
  EXPECT_EQ(deleted_text_record.pending_run, nullptr);  // emptied after the prompt
  text_entry_key(TEXT_KEY_CANCEL, 0, 1);

  delete[] text;
  reset_text_entry();
  set_text_entry_speech(nullptr);
  set_reader_command_links(nullptr);
  set_operations_engine_links(nullptr);
  reset_keyboard_modes();
  host::clock::use_virtual(false);
}

// Parameter type 74 names a command row by its command number: a magnifier command's row gives
// its prompt, any other row or an unknown number the prompt "null".
TEST(KeyboardLinks, AParameterNamingAMagnifierCommandRowSpeaksTheRowsPrompt) {
  reset_keyboard_modes();
  wire_keyboard_modes();
  constexpr DWORD COMMAND_ROW_PARAMETER = 74;
  HOTKEY_COMMAND* row = &working_command_table()[0];
  const HOTKEY_COMMAND saved = *row;
  row->kind = COMMAND_KIND_MAGNIFIER;
  row->command = 4711;
  row->prompt = 3001;
  EXPECT_EQ(option_value_prompt(4711, COMMAND_ROW_PARAMETER), 3001u);
  EXPECT_EQ(option_links().command_prompt(4711), 3001u);
  row->kind = COMMAND_KIND_OPERATION;
  EXPECT_EQ(option_links().command_prompt(4711), 0u);
  EXPECT_EQ(option_value_prompt(4711, COMMAND_ROW_PARAMETER), static_cast<DWORD>(option_prompt::null));
  EXPECT_EQ(option_value_prompt(99999, COMMAND_ROW_PARAMETER), static_cast<DWORD>(option_prompt::null));
  *row = saved;
  set_option_links(nullptr);
  set_reader_command_links(nullptr);
  set_operations_engine_links(nullptr);
  set_text_entry_speech(nullptr);
  reset_keyboard_modes();
}

}  // namespace
