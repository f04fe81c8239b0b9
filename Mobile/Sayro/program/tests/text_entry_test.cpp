// Text entry: what each key does to the text and what it says, accepting and cancelling.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "keyboard_modes.h"
#include "kernel/internal/clock.h"
#include "text_entry.h"
#include "utterance.h"

namespace {

// What the keys said, as words: "char c 8", "text abc 10", "prompt 1077", "deleted abc".
std::vector<std::string> said;
std::vector<int> ends;
int renders = 0;

std::string narrow(const WCHAR* text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>(text[i]);
  return out;
}
void record_characters(UString&, const WCHAR* text, DWORD first, int count, const levels* record) {
  said.push_back((count == 1 ? "char " : "text ") + narrow(text + first, count) + " " +
                 std::to_string(record->level_row) + (record->announce_bits ? "+" : ""));
}
void record_prompt(UString&, int prompt) { said.push_back("prompt " + std::to_string(prompt)); }
void record_deleted(const WCHAR* text, int count) { said.push_back("deleted " + narrow(text, count)); }
void record_render(UString&, int) { ++renders; }
void record_end(int cancelled) { ends.push_back(cancelled); }

std::u16string text_now() { return std::u16string(text_entry.buffer, text_entry.length); }

WCHAR* heap_string(const char16_t* text, DWORD capacity) {
  auto* string = new WCHAR[capacity]();
  std::char_traits<char16_t>::copy(string, text, std::char_traits<char16_t>::length(text));
  return string;
}

class TextEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    reset_keyboard_modes();
    reset_text_entry();
    TEXT_ENTRY_SPEECH speech = {record_characters, record_prompt, record_deleted, nullptr, record_render};
    set_text_entry_speech(&speech);
    said.clear();
    ends.clear();
    renders = 0;
  }
  void TearDown() override {
    if (text_entry.active) text_entry_key(TEXT_KEY_CANCEL, 0, 1);
    reset_text_entry();
    set_text_entry_speech(nullptr);
    reset_keyboard_modes();
    delete[] caller;
    host::clock::use_virtual(false);
  }
  void start(const char16_t* text, DWORD capacity = 32) {
    caller = text != nullptr ? heap_string(text, capacity) : nullptr;
    caller_capacity = capacity;
    start_text_entry(&caller, &caller_capacity, record_end, 3300);
    said.clear();
  }
  void press(DWORD code, DWORD character = 0) { text_entry_key(code, character, 1); }
  WCHAR* caller = nullptr;
  DWORD caller_capacity = 0;
};

TEST_F(TextEntryTest, StartingReadsTheWholeTextWithThePromptAndEntersMode8) {
  caller = heap_string(u"abc", 8);
  caller_capacity = 8;
  start_text_entry(&caller, &caller_capacity, record_end, 3300);
  EXPECT_EQ(said, (std::vector<std::string>{"prompt 3300", "text abc 10"}));
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(text_entry.cursor, 3u);
  EXPECT_TRUE(text_entry.whole_text);
  EXPECT_EQ(text_entry.capacity, 64u);
  EXPECT_EQ(hotkeys_mode(), 8u);
  // A second start while active does nothing.
  start_text_entry(&caller, &caller_capacity, record_end, 1);
  EXPECT_EQ(said.size(), 2u);
}

TEST_F(TextEntryTest, EditingKeysChangeTheTextAndSayWhatTheyDid) {
  struct Step {
    DWORD code;
    WCHAR character;
    const char16_t* text;
    DWORD cursor;
    std::vector<std::string> said;
  };
  struct Case {
    const char* name;
    const char16_t* initial;
    std::vector<Step> steps;
  } cases[] = {
      {"typing replaces the whole text without speaking the deletion", u"abc",
       {{TEXT_KEY_CHARACTER, u'x', u"x", 1, {"char x 8"}}}},
      {"Backspace over the whole text deletes and speaks all of it", u"abc",
       {{TEXT_KEY_BACKSPACE, 0, u"", 0, {"deleted abc", "prompt 13"}}}},
      {"Backspace and Delete inside the text", u"abcdef",
       {{TEXT_KEY_LEFT, 0, u"abcdef", 0, {"char a 8"}},
        {TEXT_KEY_RIGHT, 0, u"abcdef", 1, {"char b 8"}},
        {TEXT_KEY_RIGHT, 0, u"abcdef", 2, {"char c 8"}},
        {TEXT_KEY_RIGHT, 0, u"abcdef", 3, {"char d 8"}},
        {TEXT_KEY_BACKSPACE, 0, u"abdef", 2, {"deleted c", "prompt 13"}},
        {TEXT_KEY_DELETE, 0, u"abef", 2, {"deleted d", "prompt 13"}}}},
      {"the ends of the text", u"ab",
       {{TEXT_KEY_END, 0, u"ab", 2, {"prompt 1075"}},
        {TEXT_KEY_RIGHT, 0, u"ab", 2, {"prompt 1075"}},
        {TEXT_KEY_DELETE, 0, u"ab", 2, {"prompt 1075"}},
        {TEXT_KEY_START, 0, u"ab", 0, {"char a 8", "prompt 1077"}},
        {TEXT_KEY_LEFT, 0, u"ab", 0, {"prompt 1077"}},
        {TEXT_KEY_BACKSPACE, 0, u"ab", 0, {"prompt 1077"}}}},
      {"typing in the middle and the readings", u"ac",
       {{TEXT_KEY_LEFT, 0, u"ac", 0, {"char a 8"}},
        {TEXT_KEY_RIGHT, 0, u"ac", 1, {"char c 8"}},
        {TEXT_KEY_CHARACTER, u'b', u"abc", 2, {"char b 8"}},
        {TEXT_KEY_CHARACTER, 7, u"abc", 2, {}},
        {254, 0, u"abc", 2, {"char c 8"}},
        {257, 0, u"abc", 2, {"char c 9+"}},
        {251, 0, u"abc", 2, {"text abc 8+"}}}},
      {"an empty start", nullptr,
       {{TEXT_KEY_BACKSPACE, 0, u"", 0, {"prompt 1077"}},
        {TEXT_KEY_CHARACTER, u'z', u"z", 1, {"char z 8"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    start(c.initial);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.code);
      said.clear();
      press(step.code, step.character);
      EXPECT_EQ(text_now(), step.text);
      EXPECT_EQ(text_entry.cursor, step.cursor);
      EXPECT_EQ(said, step.said);
    }
    TearDown();
    caller = nullptr;
  }
}

TEST_F(TextEntryTest, The64thCharacterGrowsTheBufferTo128) {
  start(nullptr);
  for (int i = 0; i < 63; ++i) press(TEXT_KEY_CHARACTER, u'a' + i % 26);
  EXPECT_EQ(text_entry.capacity, 64u);
  press(TEXT_KEY_CHARACTER, u'!');
  EXPECT_EQ(text_entry.capacity, 128u);
  EXPECT_EQ(text_entry.length, 64u);
  EXPECT_EQ(text_entry.buffer[63], u'!');
  EXPECT_EQ(text_entry.buffer[0], u'a');
}

TEST_F(TextEntryTest, CancelLeavesTheCallersStringAndEndsWith1) {
  start(u"keep");
  press(TEXT_KEY_CHARACTER, u'x');
  renders = 0;
  press(TEXT_KEY_CANCEL);
  EXPECT_EQ(std::u16string(caller), u"keep");
  EXPECT_EQ(ends, std::vector<int>{1});
  EXPECT_FALSE(text_entry.active);
  EXPECT_EQ(hotkeys_mode(), 0u);
  EXPECT_EQ(renders, 0);  // nothing is rendered after the entry ended
}

TEST_F(TextEntryTest, AcceptCopiesIntoALargeEnoughStringOrHandsTheBufferOver) {
  start(u"ab", 8);
  press(TEXT_KEY_END);
  press(TEXT_KEY_CHARACTER, u'c');
  WCHAR* before = caller;
  press(TEXT_KEY_ACCEPT);
  EXPECT_EQ(caller, before);
  EXPECT_EQ(std::u16string(caller), u"abc");
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_NE(text_entry.buffer, nullptr);  // kept for the next entry

  delete[] caller;
  start(u"ab", 3);
  press(TEXT_KEY_END);
  press(TEXT_KEY_CHARACTER, u'c');
  WCHAR* buffer = text_entry.buffer;
  press(TEXT_KEY_ACCEPT);
  EXPECT_EQ(caller, buffer);
  EXPECT_EQ(caller_capacity, 64u);
  EXPECT_EQ(std::u16string(caller), u"abc");
  EXPECT_EQ(text_entry.buffer, nullptr);
}

}  // namespace
