// The say functions: every entry of the function table and every prompt field, attribute
// changes, table labels, the focus provider's answers, and the time and date.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "announcements.h"
#include "area.h"
#include "area_reading.h"
#include "heap_strings.h"
#include "kernel/internal/clock.h"
#include "language_prompts.h"
#include "mstring.h"
#include "prompt_elements.h"
#include "prompt_variables.h"
#include "qvl_pro_s.h"
#include "reader_pools.h"
#include "reader_situation.h"
#include "reader_tables_fixture.h"
#include "say_functions.h"
#include "test_situations.h"
#include "utterance.h"

namespace {

// A focus that provides what the test sets.
class ProviderFocus : public TableFocus {
 public:
  ProviderFocus() : TableFocus(0, nullptr, 0) {}
  int get_table_cells(UString*, BString*, int, int, levels*) override { return cells; }
  int get_text_sentence(MSTRING**) override { return sentence; }
  int get_text_paragraph(MSTRING**) override { return paragraph; }
  int cells = -1;
  int sentence = 0;
  int paragraph = 0;
};

constexpr int FIELD_PROMPT = 9;  // its text holds a field

std::string spoken(UString& u) {
  u.flush();
  WCHAR* plain = u.plain_text(2);
  std::string out;
  for (const WCHAR* c = plain; c != nullptr && *c != 0; ++c) {
    char ch = *c < 128 ? static_cast<char>(*c) : '?';
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  DeleteString(&plain);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class SayFunctions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
  }
  void SetUp() override {
    std::string file;
    for (int number = 0; number < 6000; ++number) {
      const WCHAR* label = qvlpro_GetPromptLabelW(number);
      if (label == nullptr || *label == 0) continue;
      std::string text = "p" + std::to_string(number);
      if (number == FIELD_PROMPT) text = "before [current_focus] [number_a] after";
      file += std::string(label, label + std::char_traits<char16_t>::length(label)) + " = " +
              text + "\r\n";
    }
    root.write_file("Lang/PRO00044.INI", file);
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    register_say_functions();
    changed_attributes = default_mchar;
    group_attributes = default_mchar;
    prompt_number_a = prompt_number_b = 0;
  }
  void TearDown() override {
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
    qvlpro_DeletePrompts();
    for (auto area = made.rbegin(); area != made.rend(); ++area) {
      (*area)->parent = nullptr;
      (*area)->first_child = nullptr;
      (*area)->next = nullptr;
      delete *area;
    }
  }
  Area* make(AREA_TYPE type, Area* parent, RECT where = {0, 0, 100, 10},
             const WCHAR* text = nullptr) {
    Area* area = new Area(&model, parent);
    area->SetType(type);
    copy_loc(&area->loc, &where);
    if (text != nullptr) create_mstring(&area->text, text, &area->loc, 0, 0, 0);
    made.push_back(area);
    return area;
  }
  std::string field(int slot) {
    UString u;
    item_kind_table[slot](&u, 0);
    return spoken(u);
  }
  std::string function(int number, ReaderSituation* situation) {
    UString u;
    run_say_function(number, &u, situation);
    return spoken(u);
  }

  host::testing::TemporaryDeviceRoot root{"say_functions"};
  InstalledReaderTables installed;
  Area model{0ul};
  std::vector<Area*> made;
};

TEST_F(SayFunctions, WithoutASituationOnlyTheClockFunctionsSpeak) {
  host::clock::use_virtual(true);
  for (int number = 0; number <= SAY_FUNCTION_COUNT + 1; ++number) {
    bool clock = number >= 39 && number <= 42;
    std::string said = function(number, nullptr);
    EXPECT_EQ(!said.empty(), clock) << number << ": " << said;
  }
  EXPECT_EQ(say_function_table[31], nullptr);
  EXPECT_EQ(function(32, nullptr), "");
  host::clock::use_virtual(false);
}

TEST_F(SayFunctions, EveryPromptFieldSlotIsCallableWithoutASituation) {
  host::clock::use_virtual(true);
  int filled = 0;
  for (int slot = 0; slot < PROMPT_FIELD_COUNT; ++slot) {
    if (item_kind_table[slot] == nullptr) continue;
    ++filled;
    std::string said = field(slot);
    bool speaks = slot == 10 || slot == 11 || (slot >= 63 && slot <= 66);
    // The attribute fields (1 to 9) speak the change record, tested below.
    if (slot > 13) EXPECT_EQ(!said.empty(), speaks) << slot << ": " << said;
  }
  EXPECT_EQ(filled, PROMPT_FIELD_COUNT - 5);  // 48 to 52 are not filled here
  host::clock::use_virtual(false);
}

TEST_F(SayFunctions, ASituationFieldInAPromptSpeaksNothingForIt) {
  prompt_number_a = 42;
  UString u;
  u.add_prompt(FIELD_PROMPT, 0);
  EXPECT_EQ(spoken(u), "before 42 after");
}

TEST_F(SayFunctions, NumbersStringsAndColours) {
  prompt_number_a = 905;
  prompt_number_b = 0;
  EXPECT_EQ(field(10), "905");
  EXPECT_EQ(field(11), "0");
  prompt_string_a = {u"name", nullptr};
  EXPECT_EQ(field(12), "name");
  prompt_string_a = {nullptr, nullptr};
  EXPECT_EQ(field(12), "");
}

TEST_F(SayFunctions, StyleChanges) {
  BYTE* change = &changed_attributes.underline;
  BYTE* value = &group_attributes.underline;
  memset(change, 254, 10);
  EXPECT_EQ(field(1), "");  // nothing announced
  memset(change, 255, 10);
  EXPECT_EQ(field(1), "");  // nothing changed
  memset(value, 1, 10);
  memset(change, 1, 10);
  EXPECT_EQ(field(1), "p1085");  // back to the lowest values: normal_now
  value[0] = change[0] = 3;  // underline 3
  group_attributes.italics = changed_attributes.italics = 2;
  EXPECT_EQ(field(1), "p1108 p1092");  // italics first, then underline
  group_attributes.heading = changed_attributes.heading = 10;
  group_attributes.animation = changed_attributes.animation = 7;
  EXPECT_EQ(field(1), "p1108 p1092 p1123 p1134");
  changed_attributes.italics = 254;  // not announced
  EXPECT_EQ(field(1), "p1092 p1123 p1134");
  changed_attributes.weight = 128;
  EXPECT_EQ(field(1), "p1089");  // mixed
}

TEST_F(SayFunctions, MeaningHighlightLinkAndWordChanges) {
  changed_attributes.meaning = 1;
  group_attributes.meaning_flags = 0x5;
  EXPECT_EQ(field(3), "p1135 p1137");
  group_attributes.meaning_flags = 0;
  EXPECT_EQ(field(3), "p1086");
  changed_attributes.meaning = 128;
  EXPECT_EQ(field(3), "p1090");

  changed_attributes.hilight = 1;
  group_attributes.hilight = 2;
  EXPECT_EQ(field(5), "p1079");
  group_attributes.hilight = 1;
  EXPECT_EQ(field(5), "p1081");
  changed_attributes.hilight = 0;
  EXPECT_EQ(field(5), "");

  changed_attributes.link = 1;
  group_attributes.link = 1;
  EXPECT_EQ(field(6), "p1082");
  link_announcement_suppressed = 1;
  EXPECT_EQ(field(6), "");
  link_announcement_suppressed = 0;
  changed_attributes.link = 3;
  EXPECT_EQ(field(6), "p1083");

  changed_attributes.colour = VALUE_NOT_SET;
  EXPECT_EQ(field(8), "");
  changed_attributes.colour = WORD_MIXED;
  EXPECT_EQ(field(8), "p1144");
  changed_attributes.colour = 0x123;
  group_attributes.colour = 0x123;
  EXPECT_EQ(field(8), "p16");
  EXPECT_EQ(prompt_number_a, 0x123u);
  changed_attributes.bcolour = 0x5;
  group_attributes.bcolour = 0xFB000000;
  EXPECT_EQ(field(9), "");
}

TEST_F(SayFunctions, CapsSpeaksTheCapsStatusPrompt) {
  changed_attributes.caps_status = 4;
  EXPECT_EQ(field(4), "p1394");
  changed_attributes.caps_status = 1;
  EXPECT_EQ(field(4), "");
}

TEST_F(SayFunctions, TheFocusProvidersAnswers) {
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  situation.current_info.focus = &focus;
  EXPECT_EQ(function(30, &situation), "p5134");  // sentence: not provided
  EXPECT_EQ(function(31, &situation), "");       // paragraph: silent
  focus.cells = -1;
  EXPECT_EQ(function(43, &situation), "p5134");
  focus.cells = -2;
  EXPECT_EQ(function(46, &situation), "p5135");
  focus.cells = 0;
  EXPECT_EQ(function(48, &situation), "");
  situation.current_info.focus = nullptr;
}

TEST_F(SayFunctions, TableLabelsOfACellMadeByTheTableDetector) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 200});
  Area* heading = make(HEADING, window, {0, 0, 200, 10});
  heading->states[0] = 1;  // column heading
  make(TEXT, heading, {0, 0, 50, 10}, u"first");
  make(TEXT, heading, {50, 0, 100, 10}, u"second");
  Area* table = make(TABLE, window, {0, 10, 200, 100});
  Area* cell = make(CELL, table, {60, 20, 90, 30}, u"v");
  cell->detector = 2;
  ReaderSituation situation(nullptr, 1);
  situation.current_info.focus_area = cell;
  EXPECT_EQ(function(11, &situation), "second");
  EXPECT_EQ(function(12, &situation), "");  // no row heading
  cell->detector = 4;
  EXPECT_EQ(function(11, &situation), "");
  situation.current_info.focus_area = table;
  EXPECT_EQ(function(11, &situation), "");
  situation.current_info.focus_area = nullptr;
}

TEST_F(SayFunctions, WindowStatusBarAndTitles) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 200});
  Area* title = make(TEXT, window, {0, 0, 100, 10}, u"T");
  window->labels_before = title;
  ReaderSituation situation(nullptr, 1);
  situation.current_info.top_window_area = window;
  EXPECT_EQ(function(15, &situation), "T");
  EXPECT_EQ(function(23, &situation), "");  // not a document
  EXPECT_EQ(function(9, &situation), "p1067");
  situation.current_info.top_window_area = nullptr;
}

TEST_F(SayFunctions, FocusPositionInPerCent) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  ReaderSituation situation(nullptr, 1);
  situation.current_info.top_window_area = window;
  situation.current_info.loc.rectangle = {50, 25, 60, 30};
  function(25, &situation);
  EXPECT_EQ(prompt_number_a, 25u);
  EXPECT_EQ(prompt_number_b, 25u);
  // An empty extent gives 0, not the value of the call before.
  window->loc.rectangle = {0, 0, 0, 0};
  function(25, &situation);
  EXPECT_EQ(prompt_number_a, 0u);
  EXPECT_EQ(prompt_number_b, 0u);
  situation.current_info.top_window_area = nullptr;
}

TEST_F(SayFunctions, LocaleTextIsTidiedForSpeech) {
  struct Case {
    const WCHAR* in;
    const WCHAR* out;
  } cases[] = {
      {u"09:05", u" 9 05"}, {u"10:00", u"10 00"}, {u"14/12/2026", u"14 12 2026"},
      {u"at 0", u"at 0"}, {u"x07", u"x  7"},
  };
  for (const Case& c : cases) {
    WCHAR* tidied = tidy_locale_text(c.in);
    ASSERT_NE(tidied, nullptr);
    EXPECT_EQ(std::u16string(tidied), std::u16string(c.out));
    free(tidied);
  }
}

TEST_F(SayFunctions, TimeAndDayOfWeekOnTheClock) {
  host::clock::use_virtual(true);
  SYSTEMTIME moment{};
  moment.wYear = 2026;
  moment.wMonth = 12;
  moment.wDay = 15;  // a Tuesday
  moment.wHour = 9;
  moment.wMinute = 5;
  ASSERT_TRUE(SetLocalTime(&moment));
  UString u;
  run_say_function(39, &u, nullptr);
  u.flush();
  WCHAR* plain = u.plain_text(0);
  // The locale writes 9:05 AM: the hour and the minutes are set apart by a space.
  EXPECT_EQ(std::u16string(plain), u"9 05 AM");
  DeleteString(&plain);
  EXPECT_EQ(function(42, nullptr), "p4228");
  host::clock::use_virtual(false);
}

}  // namespace
