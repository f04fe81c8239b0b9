// Status items: each reads the phone or power state (refreshed at most once per top-level
// operation run by the engine's refresh bits) and says its prompt when its test holds.
#include "status_items.h"

#include "action_executor.h"
#include "operations_engine.h"
#include "option_prompts.h"
#include "phone_state.h"
#include "prompt_variables.h"
#include "reader_state.h"
#include "render.h"
#include "separate_item.h"
#include "speech_server_link.h"
#include "utterance.h"

using option_prompt::SYSTEM_STATUS_TYPE;

namespace {

constexpr int PROMPT_SIGNAL_STRENGTH = 3;
constexpr int PROMPT_DOWNLOAD_PROGRESS = 8;
constexpr DWORD SPEAK_AS_ITEM = 0x10008;
constexpr DWORD ITEM_SIGNAL_STRENGTH = 9;
constexpr DWORD FIRST_TEXT_ITEM = 19;
constexpr DWORD LAST_TEXT_ITEM = 22;
constexpr int NO_WORD = -1;

// The words whose value 1 makes items 0..24 true (two words: both must hold, or for item 6
// the second must not); NO_WORD for the items that are not plain word tests.
struct WordTest {
  int word;
  int second;
  bool second_is_one;
};

constexpr WordTest word_tests[STATUS_ITEM_COUNT] = {
    {0, NO_WORD, true},  {1, NO_WORD, true},  {3, NO_WORD, true},  {7, 3, true},
    {5, NO_WORD, true},  {6, NO_WORD, true},  {7, 3, false},       {9, NO_WORD, true},
    {10, NO_WORD, true}, {NO_WORD, 0, true},  {12, NO_WORD, true}, {13, NO_WORD, true},
    {16, NO_WORD, true}, {21, NO_WORD, true}, {22, NO_WORD, true}, {23, NO_WORD, true},
    {24, NO_WORD, true}, {25, NO_WORD, true}, {26, NO_WORD, true}, {NO_WORD, 0, true},
    {NO_WORD, 0, true},  {NO_WORD, 0, true},  {NO_WORD, 0, true},  {2, NO_WORD, true},
    {15, NO_WORD, true}, {NO_WORD, 0, true}};

bool word_is_one(int word) { return phone_state().word[word] == 1; }

bool text_present(PHONE_STATE_TEXT which) {
  const WCHAR* text = phone_state().text[which];
  return text != nullptr && text[0] != 0;
}

void refresh_state_for(DWORD item) {
  const OPERATIONS_ENGINE_LINKS& links = operations_engine_links();
  if (item == 7 || item == 8) {
    links.update_power_status();
  } else if (item != 17 && item != 18 && item != STATUS_ITEM_DOWNLOAD_PROGRESS) {
    links.update_phone_status();
  }
}

bool plain_test_holds(DWORD item) {
  const WordTest& test = word_tests[item];
  if (test.word == NO_WORD || !word_is_one(test.word)) return false;
  if (test.second == NO_WORD) return true;
  return word_is_one(test.second) == test.second_is_one;
}

void add_prompt(UString* utterance, int prompt) {
  if (utterance != nullptr) utterance->add_prompt(prompt, SPEAK_AS_ITEM);
}

int say_signal_strength(UString* utterance) {
  LONG signal = phone_state().word[PS_SIGNAL_PERCENT];
  if (!text_present(PS_TEXT_OPERATOR_NAME) || signal == -1) return 0;
  prompt_number_a = static_cast<DWORD>(signal);
  add_prompt(utterance, PROMPT_SIGNAL_STRENGTH);
  return 1;
}

// Items 19..22: the status prompt followed by the phone's text.
int say_status_text(DWORD item, UString* utterance) {
  PHONE_STATE_TEXT which = static_cast<PHONE_STATE_TEXT>(item - FIRST_TEXT_ITEM);
  if (!text_present(which)) return 0;
  add_prompt(utterance, SYSTEM_STATUS_TYPE + static_cast<int>(item));
  if (utterance != nullptr) utterance->add_text(phone_state().text[which], 0);
  return 1;
}

// Spoken at once; speech switched on for it when it was off, and off again afterwards, so a
// user asking for the progress is never left without speech.
int say_download_progress(UString* utterance) {
  bool was_on = speech_link.speech_on;
  speech_link.speech_on = true;
  prompt_number_a = progress_percent;
  {
    SeparateItem item(utterance);
    add_prompt(utterance, PROMPT_DOWNLOAD_PROGRESS);
  }
  if (utterance != nullptr) {
    utterance->flush();
    if (utterance->block_count != 0) utterance->render(1);
    utterance->clear();
    reset_render_stop_flag();
  }
  if (!was_on) {
    speech_link.speech_on = false;
    speech_link.idle = true;
  }
  return 1;
}

int say_item_pieces(DWORD item, UString* utterance) {
  if (item == ITEM_SIGNAL_STRENGTH) return say_signal_strength(utterance);
  if (item >= FIRST_TEXT_ITEM && item <= LAST_TEXT_ITEM) return say_status_text(item, utterance);
  if (!plain_test_holds(item)) return 0;
  add_prompt(utterance, SYSTEM_STATUS_TYPE + static_cast<int>(item));
  return 1;
}

int say_status_item_link(DWORD item, UString* utterance) { return say_status_item(item, utterance); }

}  // namespace

int say_status_item(DWORD item, UString* utterance) {
  if (item >= STATUS_ITEM_COUNT) return 0;
  if (item == STATUS_ITEM_DOWNLOAD_PROGRESS) return say_download_progress(utterance);
  refresh_state_for(item);
  SeparateItem separate(utterance);
  return say_item_pieces(item, utterance);
}

void fill_status_item_links(ACTION_EXECUTOR_LINKS* executor) { executor->say_status_item = say_status_item_link; }
