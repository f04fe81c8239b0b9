// The say functions: every entry of the function table and every prompt field, attribute
// changes, table labels, the focus provider's answers, and the time and date.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <new>
#include <string>
#include <vector>

#include "announcement_fixture.h"
#include "announcement_links.h"
#include "announcements.h"
#include "area.h"
#include "area_extra.h"
#include "area_reading.h"
#include "area_reading_links.h"
#include "description_links.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "fonts.h"
#include "heap_strings.h"
#include "kernel/internal/clock.h"
#include "language_prompts.h"
#include "model_fonts.h"
#include "mstring.h"
#include "prompt_elements.h"
#include "prompt_variables.h"
#include "qvl_mem.h"
#include "qvl_pro_s.h"
#include "reader_levels.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_window.h"
#include "reading_fixture.h"
#include "say_functions.h"
#include "test_situations.h"
#include "text_filter.h"
#include "speech_links.h"
#include "text_runs.h"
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
constexpr int FONT_NOW_PROMPT = 14;  // "font [string_a]"

class SayFunctions : public MadeAreas {
 protected:
  void SetUp() override {
    std::string file;
    for (int number = 0; number < 6000; ++number) {
      const WCHAR* label = qvlpro_GetPromptLabelW(number);
      if (label == nullptr || *label == 0) continue;
      std::string text = "p" + std::to_string(number);
      if (number == FIELD_PROMPT) text = "before [current_focus] [number_a] after";
      if (number == FONT_NOW_PROMPT) text = "font [string_a]";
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
    MadeAreas::TearDown();
  }
  std::string field(int slot) {
    UString u;
    item_kind_table[slot](&u, 0);
    return spoken(u);
  }
  // The situation's focus info names the focus, its window, its focus area and its location.
  static void focus_in(ReaderSituation& situation, Focus* focus, Area* window, Area* area, RECT where) {
    situation.current_info.focus = focus;
    situation.current_info.window_area = window;
    situation.current_info.focus_area = area;
    situation.current_info.loc.rectangle = where;
  }
  std::string function(int number, ReaderSituation* situation) {
    UString u;
    run_say_function(number, &u, situation);
    return spoken(u);
  }

  host::testing::TemporaryDeviceRoot root{"say_functions"};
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

// A font change names the font record's face name, else the stored name of a character
// without a record; fonts that differ say "mixed".
TEST_F(SayFunctions, AFontChangeNamesTheFontRecordOrTheStoredName) {
  wire_area_reading();
  WCHAR face[] = u"Phone Mono";
  Base_font record;
  record.name = face;
  changed_attributes.bf_status = 1;
  group_attributes.font_name = u"Stored Sans";
  EXPECT_EQ(field(2), "font Stored Sans");
  group_attributes.font = &record;
  EXPECT_EQ(field(2), "font Phone Mono");
  changed_attributes.bf_status = 2;
  EXPECT_EQ(field(2), "p1142");
  changed_attributes.bf_status = 0;
  EXPECT_EQ(field(2), "");
  group_attributes.font = nullptr;
  record.name = nullptr;  // not the record's to free
  reset_speech_links();
  set_description_links(nullptr);
  set_focus_stage_links(nullptr);
  set_area_text_speaker(nullptr);
  set_embedded_area_speaker(nullptr);
}

// The font record keeps the space size (width << 16 | height) in lfHeight and the average
// width in lfWidth; the ratio is average width over height.
TEST(ModelFonts, TheWidthRatioIsTheAverageWidthOverTheFontHeight) {
  struct Case {
    const char* name;
    bool has_record;
    LONG height_word;
    LONG average;
    DWORD ratio;
  };
  const Case cases[] = {{"a record", true, 5 << 16 | 10, 4, 4u << 16 | 10},
                        {"no record", false, 10, 4, 0},
                        {"an average too wide to keep", true, 10, 0x10000, 0},
                        {"a negative average", true, 10, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Base_font record;
    record.logical.elfLogFont.lfHeight = c.height_word;
    record.logical.elfLogFont.lfWidth = c.average;
    MCHAR character = default_mchar;
    character.font = c.has_record ? &record : nullptr;
    EXPECT_EQ(model_font_width_ratio(&character), c.ratio);
  }
}

// Connected to speech, a space of a 10-pixel font with average width 4 is a gap from 6
// pixels on (the smallest average counted is 4, and a gap is one and a half of it).
TEST(ModelFonts, AWideSpaceOfAModelFontIsStoredAsAGap) {
  pool_startup();
  wire_area_reading();
  Base_font record;
  record.logical.elfLogFont.lfHeight = 10;
  record.logical.elfLogFont.lfWidth = 4;
  for (long width : {5L, 6L}) {
    SCOPED_TRACE(width);
    MCharRun run;
    MCHAR space = default_mchar;
    space.code = u' ';
    space.rect = {0, 0, width, 10};
    space.font = &record;
    ASSERT_TRUE(run.append(&space));
    EXPECT_EQ(run.chars[0].code, width >= 6 ? static_cast<DWORD>(PRIVATE_GAP) : DWORD(u' '));
  }
  reset_speech_links();
  set_description_links(nullptr);
  set_focus_stage_links(nullptr);
  set_area_text_speaker(nullptr);
  set_embedded_area_speaker(nullptr);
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
  heading->states[static_cast<int>(AREA_STATE::heading)] = 1;  // column heading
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

namespace {

class TextFunctions : public SayFunctions {
 protected:
  void SetUp() override {
    SayFunctions::SetUp();
    window = make(WINDOW, nullptr, {0, 0, 200, 20});
    text = make(TEXT, window, {0, 0, 110, 10}, u"hello world");
    runs = new TextRuns;
    runs->build_from_segments(text, window, 0, nullptr);
    situation.current_info.text_runs = runs;
    situation.current_info.focus_kind = FOCUS_KIND_TEXT;
  }
  void TearDown() override {
    situation.current_info.text_runs = nullptr;
    delete runs;
    SayFunctions::TearDown();
  }
  std::string at_caret(int number, long caret) {
    situation.current_info.caret_index = caret;
    return function(number, &situation);
  }

  Area* window = nullptr;
  Area* text = nullptr;
  TextRuns* runs = nullptr;
  ReaderSituation situation{nullptr, 1};
};

TEST_F(TextFunctions, StretchesOfTheLineAroundTheCaret) {
  // The line's text and the gap up to the window's edge.
  ASSERT_EQ(runs->char_count, 12);
  ASSERT_EQ(runs->code_at(11), static_cast<DWORD>(CODE_GAP));
  EXPECT_EQ(at_caret(3, 6), "hello");  // up to the caret
  EXPECT_EQ(at_caret(4, 6), "world");  // from the caret
  EXPECT_EQ(at_caret(6, 7), "world");  // the word
  EXPECT_EQ(at_caret(5, 7), "o");      // the character
  EXPECT_EQ(at_caret(6, 11), "p1074");  // on the gap: text_noword
  EXPECT_EQ(at_caret(6, 12), "p1075");  // at the end: text_eoln
  EXPECT_EQ(at_caret(5, 12), "p1075");
  EXPECT_EQ(at_caret(29, 12), "");      // nothing at the end
  EXPECT_EQ(at_caret(29, 2), "llo world");  // the whole rest has the same attributes
}

TEST_F(TextFunctions, WordAndCharacterNeedATextFocus) {
  situation.current_info.focus_kind = FOCUS_KIND_AREA;
  EXPECT_EQ(at_caret(6, 1), "");
  EXPECT_EQ(at_caret(5, 1), "");
  EXPECT_EQ(at_caret(4, 6), "world");
}

TEST_F(TextFunctions, TheDeletedTextField) {
  deleted_text_record = {0, text_levels, 5, nullptr, runs};
  EXPECT_EQ(field(40), "hello");
  deleted_text_record = {};
  EXPECT_EQ(field(40), "");
}

}  // namespace

namespace {

TEST_F(SayFunctions, TheFocusItemByItsKind) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* text = make(TEXT, window, {0, 0, 50, 10}, u"item");
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  focus_in(situation, &focus, window, text, {0, 0, 200, 100});
  EXPECT_EQ(function(18, &situation), "item");

  // Outside the focus location the area says nothing.
  situation.current_info.loc.rectangle = {100, 50, 200, 100};
  EXPECT_EQ(function(18, &situation), "");

  // No focus detected: the prompt only when the setting asks for it.
  focus.state |= 0x80;
  EXPECT_EQ(function(18, &situation), "");
  reader_settings = new ReaderSettings;
  reader_settings->global.announce_no_focus = 1;
  EXPECT_EQ(function(18, &situation), "p3871");
  delete reader_settings;
  reader_settings = nullptr;
  focus.state &= ~0x80u;

  // The substitute focus on a menu window: no selection.
  window->SetType(MENU);
  focus.area = window;
  situation.current_info.focus_area = window;
  situation.substitute_focus = &focus;
  EXPECT_EQ(function(18, &situation), "p1064");
  situation.substitute_focus = nullptr;
  situation.current_info.focus = nullptr;
}

// A tip or balloon in focus is read through the window's location when the reading mode's tip
// bit is set and the focus's own area is not the window; otherwise through the focus location,
// which here leaves the tip out.
TEST_F(SayFunctions, ATipUnderTheTipBitIsReadThroughItsWindow) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* list = make(LISTBOX, window, {0, 0, 200, 40});
  Area* tip = make(TIP, window, {0, 60, 120, 90});
  tip->links[0].first_child = make(TEXT, tip, {0, 60, 100, 70}, u"tip text");
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  focus_in(situation, &focus, window, tip, {0, 0, 200, 40});
  struct Case {
    const char* name;
    AREA_TYPE type;
    DWORD reading_mode;
    Area* own_area;
    const char* expected;
  };
  const Case cases[] = {
      {"a tip under the bit", TIP, READ_TIPS_BY_WINDOW, list, "tip text"},
      {"a balloon under the bit", BALLOON, READ_TIPS_BY_WINDOW, list, "tip text"},
      {"beside reading mode 2", TIP, READ_TIPS_BY_WINDOW | READ_PHYSICAL_WITH_CURSOR_KEYS, list,
       "tip text"},
      {"a tip without the bit", TIP, READ_PHYSICAL_FOCUS, list, ""},
      {"a focus without an own area", TIP, READ_TIPS_BY_WINDOW, nullptr, ""},
      {"a focus whose own area is the window", TIP, READ_TIPS_BY_WINDOW, window, ""},
      {"another area under the bit", CONTAINER, READ_TIPS_BY_WINDOW, list, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tip->SetType(c.type);
    situation.reading_mode = c.reading_mode;
    focus.area = c.own_area;
    EXPECT_EQ(function(18, &situation), c.expected);
  }
  // Without a window area the focus location stays.
  tip->SetType(TIP);
  situation.reading_mode = READ_TIPS_BY_WINDOW;
  focus.area = list;
  situation.current_info.window_area = nullptr;
  EXPECT_EQ(function(18, &situation), "");
  situation.current_info.focus = nullptr;
}

// The focus area and the control area are read in the order of the situation's sort index:
// the reading order (2) for a reading cursor, else the area's own (here by segments).
TEST_F(SayFunctions, TheFocusItemIsReadInTheSituationsSortOrder) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* box = make(CONTAINER, window, {0, 0, 200, 40});
  box->states[static_cast<int>(AREA_STATE::sort)] = 2;  // by segments: order 0
  Area* first = make(TEXT, box, {0, 0, 50, 10}, u"first");
  Area* second = make(TEXT, box, {0, 20, 50, 30}, u"second");
  box->links[0].first_child = first;
  first->links[0].next = second;
  box->links[2].first_child = second;  // the reading order puts the second one first
  second->links[2].next = first;
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  focus_in(situation, &focus, window, nullptr, {0, 0, 200, 100});
  struct Case {
    const char* name;
    DWORD focus_kind;
    DWORD sort_index;
    const char* expected;
  };
  const Case cases[] = {{"an area focus", FOCUS_KIND_AREA, 0, "first second"},
                        {"an area focus of a reading cursor", FOCUS_KIND_AREA, 2, "second first"},
                        {"a control focus", FOCUS_KIND_CONTROL, 0, "first second"},
                        {"a control focus of a reading cursor", FOCUS_KIND_CONTROL, 2,
                         "second first"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    situation.current_info.focus_kind = c.focus_kind;
    situation.current_info.line_scope = c.sort_index;
    situation.current_info.focus_area = c.focus_kind == FOCUS_KIND_AREA ? box : nullptr;
    situation.current_info.control_area = c.focus_kind == FOCUS_KIND_CONTROL ? box : nullptr;
    EXPECT_EQ(function(18, &situation), c.expected);
  }
  situation.current_info.focus_area = situation.current_info.control_area = nullptr;
  situation.current_info.focus = nullptr;
}

// A list box's row drawn cut at the box's width says the whole text the box keeps for it (the
// row's second text) as the focus item, whether the row is the focus area or the control area;
// a row without that text and a row of another list say what is drawn.
TEST_F(SayFunctions, AListBoxRowInFocusSaysItsWholeText) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* list = make(LISTBOX, window, {0, 0, 200, 60});
  Area* row = make(ITEM, list, {0, 20, 200, 40});
  Area* drawn = make(TEXT, row, {0, 20, 200, 40}, u"Sign in with your password Radio but");
  row->links[0].first_child = row->links[1].first_child = row->links[2].first_child = drawn;
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  focus_in(situation, &focus, window, row, {0, 0, 200, 100});
  struct Case {
    const char* name;
    AREA_TYPE list_type;
    const WCHAR* kept;
    DWORD focus_kind;
    const char* expected;
  };
  const Case cases[] = {
      {"the item of an area focus", LISTBOX, u"Sign in with your password Radio button", FOCUS_KIND_AREA,
       "Sign in with your password Radio button"},
      {"the item of a control focus", LISTBOX, u"Sign in with your password Radio button", FOCUS_KIND_CONTROL,
       "Sign in with your password Radio button"},
      {"a row without a kept text", LISTBOX, nullptr, FOCUS_KIND_CONTROL, "Sign in with your password Radio but"},
      {"a row of a list view", LISTVIEW, u"Sign in with your password Radio button", FOCUS_KIND_AREA,
       "Sign in with your password Radio but"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->SetType(c.list_type);
    set_mstring(&row->second_text, nullptr);
    if (c.kept != nullptr) create_mstring(&row->second_text, c.kept, &row->loc, 0, 0, 0);
    situation.current_info.focus_kind = c.focus_kind;
    situation.current_info.focus_area = row;
    situation.current_info.control_area = c.focus_kind == FOCUS_KIND_CONTROL ? row : nullptr;
    EXPECT_EQ(function(18, &situation), c.expected);
  }
  situation.current_info.focus_area = situation.current_info.control_area = nullptr;
  situation.current_info.focus = nullptr;
}

// A control reader that names its elements' kinds (a web page's): the kind it gives is said
// after the item, once; an item that says nothing gets none; an empty field says the reader's
// kind in place of its type's own name; an item whose text changed in place says its text alone.
Focus* naming_focus = nullptr;
DWORD named_kind = 0;
DWORD kind_of(Focus* focus, bool) { return focus == naming_focus ? named_kind : 0; }

TEST_F(SayFunctions, TheKindAControlReaderNamesFollowsTheItemOnce) {
  FOCUS_CHANGE_LINKS links = {};
  links.element_kind_prompt = kind_of;
  set_focus_change_links(&links);
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* text = make(TEXT, window, {0, 0, 50, 10}, u"Weather");
  Area* field = make(EDIT, window, {0, 20, 100, 30});
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  naming_focus = &focus;
  focus_in(situation, &focus, window, text, {0, 0, 200, 100});
  struct Case {
    const char* name;
    DWORD kind;       // the reader's kind prompt
    bool empty_field;
    bool outside;     // the item lies outside the focus location: it says nothing
    int suppressed;
    const char* expected;
  } const cases[] = {
      {"a text with the reader's kind", 3781, false, false, 0, "Weather p3781"},
      {"a reader that names none", 0, false, false, 0, "Weather"},
      {"an item that says nothing", 3781, false, true, 0, ""},
      {"an empty field: the reader's kind in place of the type's", 3499, true, false, 0, "p3499"},
      {"an empty field of a reader that names none: the type's name", 0, true, false, 0, "p3784"},
      {"a text changed in place", 3781, false, false, 1, "Weather"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    named_kind = c.kind;
    element_kind_suppressed = c.suppressed;
    situation.current_info.focus_kind = c.empty_field ? FOCUS_KIND_CONTROL : FOCUS_KIND_AREA;
    situation.current_info.focus_area = c.empty_field ? nullptr : text;
    situation.current_info.control_area = c.empty_field ? field : nullptr;
    situation.current_info.loc.rectangle = c.outside ? RECT{100, 50, 200, 100} : RECT{0, 0, 200, 100};
    EXPECT_EQ(function(18, &situation), c.expected);
  }
  element_kind_suppressed = 0;
  naming_focus = nullptr;
  set_focus_change_links(nullptr);
  situation.current_info.focus_area = situation.current_info.control_area = nullptr;
  situation.current_info.focus = nullptr;
}

// A button that the labels say after the item (its caption, through its own link, as the link
// moves speak labels): the item says nothing of its own, and the kind the reader names is still
// said, once, so that the caption after it is heard as a button's. A button without that
// link, whose item says nothing, gets no kind; a button without a text gets it.
TEST_F(SayFunctions, AButtonSaidByItsOwnLabelAfterTheItemKeepsTheReadersKind) {
  FOCUS_CHANGE_LINKS links = {};
  links.element_kind_prompt = kind_of;
  set_focus_change_links(&links);
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* button = make(BUTTON, window, {0, 0, 100, 10}, u"Menu");
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  naming_focus = &focus;
  named_kind = 3781;
  focus_in(situation, &focus, window, button, {0, 0, 200, 100});
  situation.current_info.focus_kind = FOCUS_KIND_CONTROL;
  situation.current_info.control_area = button;
  button->labels_after = button;
  EXPECT_EQ(function(18, &situation), "p3781");
  button->labels_after = nullptr;
  EXPECT_EQ(function(18, &situation), "");
  // A button drawn as an icon, without a text: its kind alone, so that the stop says something.
  Area* icon_button = make(BUTTON, window, {0, 20, 20, 30});
  situation.current_info.control_area = icon_button;
  EXPECT_EQ(function(18, &situation), "p3781");
  named_kind = 0;
  EXPECT_EQ(function(18, &situation), "") << "no kind where the reader names none";
  naming_focus = nullptr;
  set_focus_change_links(nullptr);
  situation.current_info.focus_area = situation.current_info.control_area = nullptr;
  situation.current_info.focus = nullptr;
}

// An empty field that labels itself (its second link to itself, its label its own text, said
// before the item as the reading cursor reaches it): the item says the reader's kind alone, not
// the label again; with a reader that names no kind, nothing, the label telling that the field
// is there. A field whose text is its own, not linked to itself, gets no kind either.
TEST_F(SayFunctions, AnEmptyFieldThatLabelsItselfSaysOnlyTheReadersKind) {
  FOCUS_CHANGE_LINKS links = {};
  links.element_kind_prompt = kind_of;
  set_focus_change_links(&links);
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* field = make(EDIT, window, {0, 20, 100, 30}, u"Name");
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  naming_focus = &focus;
  focus_in(situation, &focus, window, field, {0, 0, 200, 100});
  situation.reading_mode = READ_READING_CURSOR;
  situation.current_info.focus_kind = FOCUS_KIND_CONTROL;
  situation.current_info.control_area = field;
  field->labels_before = field;
  field->label_work[1] = 2;
  named_kind = 3499;
  EXPECT_EQ(function(18, &situation), "p3499");
  named_kind = 0;
  EXPECT_EQ(function(18, &situation), "") << "a reader that names no kind: the label said before is enough";
  field->labels_before = nullptr;
  named_kind = 3499;
  EXPECT_EQ(function(18, &situation), "") << "a text of the field's own: not empty";
  named_kind = 0;
  naming_focus = nullptr;
  set_focus_change_links(nullptr);
  situation.current_info.focus_area = situation.current_info.control_area = nullptr;
  situation.current_info.focus = nullptr;
}

// A field or select box that shows its value (a filled field, a chosen option), where the
// control reader's control labels itself before (its second link to itself, flag bit 16, its
// label said as the chain enters it): the item says the reader's kind, then the value, the
// kind once. Without that link the value comes first and the kind after it.
TEST_F(SayFunctions, AFieldThatShowsItsValueSaysItsKindBeforeTheValue) {
  FOCUS_CHANGE_LINKS links = {};
  links.element_kind_prompt = kind_of;
  set_focus_change_links(&links);
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* field = make(EDIT, window, {0, 0, 100, 10}, u"User name");
  Area* value = make(TEXT, field, {0, 0, 30, 10}, u"Ann");
  Area* box = make(LISTBOX, window, {0, 20, 100, 30}, u"Time zone");
  Area* option = make(ITEM, box, {0, 20, 100, 30});
  Area* chosen = make(TEXT, option, {0, 20, 40, 30}, u"Prague");
  ReaderSituation situation(nullptr, 1);
  ProviderFocus focus;
  naming_focus = &focus;
  struct Case {
    const char* name;
    Area* control;
    Area* shown;
    bool labels_itself;
    const char* expected;
  } const cases[] = {
      {"a filled field: kind, value", field, value, true, "p3781 Ann"},
      {"a select box: kind, chosen option", box, chosen, true, "p3781 Prague"},
      {"a field that does not label itself: the value, then the kind", field, value, false, "Ann p3781"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    named_kind = 3781;
    c.control->labels_before = c.labels_itself ? c.control : nullptr;
    c.control->label_work[1] = c.labels_itself ? 2 : 0;
    c.control->flags = c.labels_itself ? c.control->flags | 0x10000 : c.control->flags & ~0x10000u;
    TextRuns runs;
    runs.build_from_segments(c.shown, c.shown, 0, nullptr);
    focus_in(situation, &focus, window, c.shown, {0, 0, 200, 100});
    situation.current_info.focus_kind = FOCUS_KIND_TEXT;
    situation.current_info.text_runs = &runs;
    EXPECT_EQ(function(18, &situation), c.expected);
    situation.current_info.text_runs = nullptr;
  }
  naming_focus = nullptr;
  set_focus_change_links(nullptr);
  situation.current_info.focus_area = nullptr;
  situation.current_info.focus = nullptr;
}

}  // namespace

namespace {

// The focus announcement as the test plays it: each routine says what it was asked.
DWORD test_label_mode = 0;
void chain_area(ReaderSituation*, UString* out, int index, int) {
  out->add_text((u"A" + std::u16string(1, u'0' + index)).c_str(), 0);
}
void chain_label(ReaderSituation*, UString* out, int index, int) {
  out->add_text((u"L" + std::u16string(1, u'0' + index)).c_str(), 0);
}
int focus_area_label(UString* out, ReaderSituation*, int text_only) {
  out->add_text(text_only != 0 ? u"F-text" : u"F", 0);
  return 1;
}
void focus_text(UString* out, ReaderSituation*) { out->add_text(u"T", 0); }
DWORD label_mode(ReaderSituation*) { return test_label_mode; }
constexpr FOCUS_ANNOUNCEMENT_LINKS test_announcement = {focus_text, focus_area_label, chain_area,
                                                        chain_label, label_mode};

class ChainFunctions : public SayFunctions {
 protected:
  void SetUp() override {
    SayFunctions::SetUp();
    set_focus_announcement_links(&test_announcement);
    test_label_mode = 0;
  }
  void TearDown() override {
    set_focus_announcement_links(nullptr);
    SayFunctions::TearDown();
  }
};

TEST_F(ChainFunctions, GroupsBeforeAndAfterTheFocus) {
  ReaderSituation situation(nullptr, 1);
  struct Case {
    DWORD length;
    const char* before;
    const char* after;
  } cases[] = {{0, "", ""}, {1, "", ""}, {2, "A0", ""}, {3, "A0 A1", "L1"}, {4, "A0 A1 A2", "L2 L1"}};
  for (const Case& c : cases) {
    situation.chain_length = c.length;
    EXPECT_EQ(function(16, &situation), c.before) << c.length;
    EXPECT_EQ(function(17, &situation), c.after) << c.length;
  }
}

TEST_F(ChainFunctions, LabelsBeforeAndAfterTheFocus) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* edit = make(EDIT, window, {0, 0, 50, 10});
  Area* after = make(TEXT, window, {60, 0, 90, 10}, u"units");
  ReaderSituation situation(nullptr, 1);
  situation.current_info.focus_area = edit;
  EXPECT_EQ(function(20, &situation), "F");
  test_label_mode = 1;
  EXPECT_EQ(function(20, &situation), "F-text");
  test_label_mode = 2;
  EXPECT_EQ(function(20, &situation), "");
  test_label_mode = 0;
  edit->SetType(CHECKBOX);  // labels itself
  EXPECT_EQ(function(20, &situation), "");
  edit->labels_after = after;
  EXPECT_EQ(function(21, &situation), "units");
  EXPECT_EQ(function(1, &situation), "T");
  EXPECT_EQ(function(1, nullptr), "");
}

}  // namespace

namespace {

TEST_F(SayFunctions, TableLabelsOfACellMadeByAControlReader) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 200});
  Area* table = make(TABLE, window, {0, 10, 200, 100});
  Area* cell = make(CELL, table, {60, 20, 90, 30}, u"v");
  cell->detector = 3;
  WCHAR column_heading[] = u"Price";
  // The library frees the record from its own heap.
  cell->extra = new (qvl_new(sizeof(AreaExtra))) AreaExtra(4, 7, nullptr, column_heading);
  ReaderSituation situation(nullptr, 1);
  situation.current_info.focus_area = cell;
  EXPECT_EQ(function(11, &situation), "p31");  // column_s with the heading text
  EXPECT_EQ(prompt_string_a.text, nullptr);    // cleared after the prompt
  EXPECT_EQ(function(12, &situation), "p28");  // row_n: no row heading text
  EXPECT_EQ(prompt_number_a, 4u);
  situation.current_info.focus_area = nullptr;
}

TEST_F(SayFunctions, TheShortcutIsTheUnderlinedPartOfALabel) {
  block_links.match_attribute_rules = match_attribute_rules;
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 200});
  Area* dialog = make(DIALOG, window, {0, 0, 200, 200});
  Area* button = make(BUTTON, dialog, {0, 0, 50, 10});
  Area* label = make(TEXT, dialog, {60, 0, 90, 10}, u"Save");
  button->labels_before = label;
  ReaderSituation situation(nullptr, 1);
  situation.current_info.focus_area = button;
  situation.area_chain[0] = window;
  situation.area_chain[1] = dialog;
  situation.area_chain[2] = button;
  situation.chain_length = 3;
  EXPECT_EQ(function(10, &situation), "p1066");  // nothing underlined: no_shortcut
  MCHAR* first = const_cast<MCHAR*>(label->text->Get(0));
  first->underline = 2;
  UString u;
  EXPECT_EQ(say_shortcut(&u, &situation), 1);
  EXPECT_EQ(spoken(u), "S");
  EXPECT_EQ(u.filter_head, nullptr);  // the rule is gone again
}

}  // namespace

namespace {

TEST_F(SayFunctions, AdditionalInformationFallsBackToTheAreasText) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* text = make(TEXT, window, {0, 0, 50, 10}, u"note");
  Area* bare = make(TEXT, window, {0, 20, 50, 30});
  ReaderSituation situation(nullptr, 1);
  situation.current_info.focus_area = text;
  EXPECT_EQ(function(27, &situation), "note");
  situation.current_info.focus_area = bare;
  EXPECT_EQ(function(27, &situation), "p1166");
  situation.current_info.focus_area = nullptr;
  EXPECT_EQ(function(27, &situation), "");
}

}  // namespace

namespace {

TEST_F(TextFunctions, TheLineOfATextFocusIsBuiltFromItsLineArea) {
  EXPECT_EQ(function(7, &situation), "");  // no line area
  situation.current_info.line_start = text;
  situation.current_info.focus_area = window;
  EXPECT_EQ(function(7, &situation), "hello world");
  // Another focus kind reads the focus area across the focus location's height.
  situation.current_info.focus_kind = FOCUS_KIND_AREA;
  situation.current_info.focus_area = text;
  situation.current_info.loc.rectangle = {0, 0, 5, 10};
  EXPECT_EQ(function(7, &situation), "hello world");
  situation.current_info.loc.rectangle = {0, 50, 5, 60};
  EXPECT_EQ(function(7, &situation), "");
}

}  // namespace
