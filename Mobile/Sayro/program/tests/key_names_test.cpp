// Keys in words: key names of the layout, key combinations, command texts, key classes and
// the spoken form of a key, with the reader's prompts of a small prompt file.
#include <string>

#include "link_records.h"
#include "focus_announcement.h"
#include "heap_strings.h"
#include "hotkey_fixture.h"
#include "utterance.h"

namespace hotkey_test {
namespace {

using KeyNames = HotkeyTest;

std::u16string text_or_null(const WCHAR* text) { return text != nullptr ? text : u"(null)"; }

TEST_F(KeyNames, KeyCombinationsAsTheUserReadsThem) {
  struct Case {
    DWORD key_press;
    std::u16string text;
  } cases[] = {
      {press(30, LCTRL | RALT), u"Left Control + Right Alt A"},
      {press(30), u"A"},
      {press(2, CMOD), u"Custom 1"},
      {press(30, LCTRL | RCTRL | LSHIFT | 8 | LALT | RALT | CMOD),
       u"Left Control + Right Control + Left Shift + Right Shift + Left Alt + Right Alt + "
       u"Custom A"},
      // Scan code 84 has no name: the prompt scan_code formats it.
      {press(84, LSHIFT), u"Left Shift Scan 54"},
      // Named by the built-in table, but the prompt file gives the name no text.
      {press(31), u"Scan 1F"},
      // Built-in exception: 95 is named by entry 260.
      {press(95), u"Yellow"},
      {press(0, LALT), u"Left Alt Scan 00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text_or_null(describe_key_combination(&c.key_press)), c.text) << c.key_press;
  EXPECT_EQ(describe_key_combination(nullptr), nullptr);
}

TEST_F(KeyNames, BuiltInTableNamesOnlyItsKeys) {
  struct Case {
    DWORD scan_code;
    const char16_t* name;
  } cases[] = {{1, u"Escape"},     {30, u"A"},          {219, u"Windows"},   {95, u"Yellow"},
               {29, nullptr},      {42, nullptr},       {84, nullptr},       {255, nullptr},
               {300, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(text_or_null(key_name(c.scan_code)), text_or_null(c.name)) << c.scan_code;
  reset_key_names(false);
  EXPECT_EQ(key_name(30), nullptr);
}

TEST_F(KeyNames, LanguageOneTypesBackslashWithTheLessThanKey) {
  EXPECT_EQ(remap_scan_code(86, 1), 43u);
  EXPECT_EQ(remap_scan_code(86, 44), 86u);
  EXPECT_EQ(remap_scan_code(30, 1), 30u);
  apply_key_name_remap(44);
  EXPECT_EQ(text_or_null(key_name(43)), u"Backslash");
  apply_key_name_remap(1);
  EXPECT_EQ(text_or_null(key_name(43)), u"Less than");
}

TEST_F(KeyNames, CommandTextsWithTheirGroup) {
  // Type 19 is the group "Phone"; "Phone key 1" holds it already.
  EXPECT_EQ(text_or_null(describe_command(&row(ID_HOME), 0)), u"Phone Home");
  EXPECT_EQ(text_or_null(describe_command(&row(ID_HOME), 1)), u"Home Phone");
  EXPECT_EQ(text_or_null(describe_command(&row(ID_SMART_1), 1)), u"Phone key 1");
  EXPECT_EQ(text_or_null(describe_command(&row(ID_SMART_1), 0)), u"Phone Phone key 1");
  row(ID_KEY_UP).type = 13;
  EXPECT_EQ(text_or_null(describe_command(&row(ID_KEY_UP), 0)), u"Keys Up");
  row(ID_KEY_UP).type = NULL_COMMAND_TYPE;
  EXPECT_EQ(text_or_null(describe_command(&row(ID_KEY_UP), 1)), u"Up Special");
  EXPECT_EQ(describe_command(nullptr, 0), nullptr);
}

TEST_F(KeyNames, LayoutsByIndexWithTheirNamePrompt) {
  EXPECT_EQ(keyboard_layout(0)->letter[0], u'A');
  EXPECT_EQ(keyboard_layout(1)->letter[0], u'B');
  EXPECT_EQ(keyboard_layout(2)->letter[0], u'C');
  // J has no name in this prompt file, and no layout has the letter 'Z': the first row.
  EXPECT_EQ(keyboard_layout(9)->letter[0], u'I');
  EXPECT_EQ(keyboard_layout(25)->letter[0], u'I');
  EXPECT_EQ(keyboard_layout(0)->custom_modifier, 0x3A);
  EXPECT_EQ(keyboard_layout(8)->flags & LAYOUT_BUILTIN_NAMES, 0u);
}

TEST_F(KeyNames, EchoClassesOfKeyPresses) {
  struct Case {
    DWORD key_press;
    DWORD key_class;
  } cases[] = {
      {press(30, LALT), 0x400},  {press(30), 0x200},     {press(30, LSHIFT), 0x200},
      {press(30, RCTRL), 0x400}, {press(0, LALT), 1},    {press(28), 0x10},
      {press(156), 0x10},        {press(219), 0x1},      {press(205), 0x2},
      {press(221), 0x4},         {press(15), 0x8},       {press(57), 0x20},
      {press(1), 0x40},          {press(211), 0x80},     {press(58), 0x100},
      {press(198), 0x400},       {press(76), 0x800},     {press(100), 0x80000000},
      {press(84), 0},            {press(230), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(key_echo_class(c.key_press), c.key_class) << c.key_press;
}

TEST_F(KeyNames, SpokenKeysFollowTheClassMask) {
  UString spoken;
  EXPECT_EQ(speak_key(&spoken, 0, 0xFFFF), 0u);
  EXPECT_EQ(speak_key(&spoken, press(100), 0xFFFF), KEY_CLASS_NO_KEY);
  EXPECT_EQ(speak_key(&spoken, press(28), KEY_CLASS_CHARACTER), KEY_CLASS_ENTER);
  // A key with a scan code but no name is not spoken.
  EXPECT_EQ(speak_key(&spoken, press(84), KEY_CLASS_ANY_CHOSEN), 0u);
  EXPECT_EQ(spoken.block_count, 0u);
  // With Ctrl the character key is of the Break class.
  EXPECT_EQ(speak_key(&spoken, press(30, LCTRL | LSHIFT), KEY_CLASS_ANY_CHOSEN),
            KEY_CLASS_BREAK);
  WCHAR* text = spoken.plain_text(2);
  ASSERT_NE(text, nullptr);
  std::u16string words = text;
  DeleteString(&text);
  EXPECT_NE(words.find(u"Control"), std::u16string::npos) << std::string(words.begin(), words.end());
  EXPECT_LT(words.find(u"Control"), words.find(u"Shift"));
  EXPECT_LT(words.find(u"Shift"), words.find(u"A"));
}

TEST_F(KeyNames, KeyEchoKeepsTheFocusChangeEntriesInstalledBeforeIt) {
  FOCUS_CHANGE_LINKS readers = focus_change_links();
  readers.announce_position = [](Focus*, UString*, const levels*) -> DWORD { return 7; };
  readers.line_relation = [](Focus*, Focus*) -> DWORD { return 3; };
  set_focus_change_links(&readers);
  set_filled_links(focus_change_links(), set_focus_change_links, {fill_key_echo_links});
  EXPECT_EQ(focus_change_links().announce_position(nullptr, nullptr, nullptr), 7u);
  EXPECT_EQ(focus_change_links().line_relation(nullptr, nullptr), 3u);
  EXPECT_EQ(focus_change_links().key_echo_class(press(30, LALT)), KEY_CLASS_BREAK);
  set_focus_change_links(nullptr);
}

TEST_F(KeyNames, KeyEchoOfTheFocusAnnouncementUsesTheseClasses) {
  set_filled_links(focus_change_links(), set_focus_change_links, {fill_key_echo_links});
  EXPECT_EQ(focus_change_links().key_echo_class(press(30, LALT)), KEY_CLASS_BREAK);
  UString spoken;
  focus_change_links().speak_key(&spoken, press(1), KEY_CLASS_ESCAPE);
  WCHAR* text = spoken.plain_text(2);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::u16string(text).find(u"Escape"), std::u16string::npos);
  DeleteString(&text);
  set_focus_change_links(nullptr);
}

}  // namespace
}  // namespace hotkey_test
