// The kinds the page reader names after an element's text: each kind of element against the
// words of the shipped English prompts, and when the reader names none (the "text only" scheme,
// a scheme that names the kind itself, a state whose words name it, the page's first text after
// its title).
#include "page_reader_fixture.h"

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "language_prompts.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "utterance.h"
#include "verbosity.h"

namespace page_reader_test {
namespace {

constexpr DWORD TAG_P = 64;
constexpr DWORD TAG_H2 = 36;
constexpr DWORD TAG_HEAD = 41;
constexpr DWORD TAG_FRAMESET = 34;
constexpr DWORD STANDARD_SCHEME = 4;
constexpr DWORD TEXT_ONLY_SCHEME = 1;

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

// The words of a prompt in the shipped English prompts; "" for prompt 0.
std::string words_of(DWORD prompt) { return prompt != 0 ? narrow(qvlpro_GetPromptW(static_cast<int>(prompt))) : ""; }

class PageElementKinds : public PageReaderTest {
 protected:
  void SetUp() override {
    PageReaderTest::SetUp();
    if (HasFatalFailure()) return;
    std::ifstream file(std::filesystem::path(PHONE_BIN_DIR) / "install_data/Language/PRO00044.INI", std::ios::binary);
    std::ostringstream prompts;
    prompts << file.rdbuf();
    ASSERT_FALSE(prompts.str().empty()) << "the installation's English prompts are not built";
    root.write_file("Lang/PRO00044.INI", prompts.str());
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    // Every system scheme names no kind and says no state unless a test asks.
    reader_settings = new ReaderSettings;
    for (int scheme = 0; scheme < SYSTEM_SCHEMES; ++scheme)
      for (AreaVerbosity& entry : reader_settings->speech_schemes[scheme].entries) {
        entry.enable = 0;
        while (entry.states.first != nullptr) delete entry.first_state();
      }
    use_scheme(STANDARD_SCHEME);
    scripted.page[PAGE_CMD_TITLE] = text(u"Town News");
    scripted.page[PAGE_CMD_STATUS] = word(4);
    scripted.page[PAGE_CMD_INDEX] = word(7);
  }
  void TearDown() override {
    delete reader_settings;
    reader_settings = nullptr;
    qvlpro_DeletePrompts();
    PageReaderTest::TearDown();
  }
  static void use_scheme(DWORD number) {
    reader_settings->global.verbosity_scheme = static_cast<WORD>(scheme_index_of_number(number));
  }
  PageReader* reader_on(const Answers& element) {
    scripted.elements = {element};
    scripted.cursor = 0;
    return make_reader();
  }

  host::testing::TemporaryDeviceRoot root{"page_element_kinds"};
};

Answers in_link(Answers answers) {
  answers[PAGE_CMD_IN_LINK] = word(1);
  return answers;
}

Answers input(const std::u16string& type, const std::u16string& value = u"") {
  Answers answers = element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(type)}});
  if (!value.empty()) answers[PAGE_CMD_VALUE_TEXT] = text(value);
  return answers;
}

Answers select_box(DWORD size) {
  return element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"Evening")}, {PAGE_CMD_SELECT_SIZE, word(size)},
                                            {PAGE_CMD_OPTION_COUNT, word(3)}});
}

TEST_F(PageElementKinds, EachKindOfElementIsNamedInThePromptsWords) {
  struct Case {
    const char* name;
    Answers element;
    std::string words;  // "" names no kind
  } const cases[] = {
      {"a link", in_link(element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Weather details")}})), "link"},
      {"a text inside a link", in_link(element(PAGE_TEXT_BLOCK, TAG_P, {{PAGE_CMD_ELEMENT_TEXT, text(u"More")}})), "link"},
      {"an image link", in_link(element(PAGE_ELEMENT, TAG_IMG, {{PAGE_CMD_VALUE_TEXT, text(u"Logo")}})), "link"},
      {"a link in a list item",
       in_link(element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Home")}, {PAGE_CMD_LIST_COUNT, word(4)}})),
       "link"},
      {"a heading of level 2", element(PAGE_TEXT_BLOCK, TAG_H2, {{PAGE_CMD_ELEMENT_TEXT, text(u"Sign in")}}), "heading"},
      {"a heading of level 1", element(PAGE_TEXT_BLOCK, TAG_H1, {{PAGE_CMD_ELEMENT_TEXT, text(u"News")}}), "heading"},
      {"a heading of level 6", element(PAGE_TEXT_BLOCK, TAG_H6, {{PAGE_CMD_ELEMENT_TEXT, text(u"Notes")}}), "heading"},
      {"the tag after the headings", element(PAGE_TEXT_BLOCK, TAG_HEAD, {{PAGE_CMD_ELEMENT_TEXT, text(u"x")}}), ""},
      {"the tag before the headings", element(PAGE_TEXT_BLOCK, TAG_FRAMESET, {{PAGE_CMD_ELEMENT_TEXT, text(u"x")}}), ""},
      {"a heading in a list item",
       element(PAGE_TEXT_BLOCK, TAG_H2, {{PAGE_CMD_ELEMENT_TEXT, text(u"Topics")}, {PAGE_CMD_LIST_COUNT, word(2)}}),
       "heading"},
      {"a heading inside a link is a link",
       in_link(element(PAGE_TEXT_BLOCK, TAG_H2, {{PAGE_CMD_ELEMENT_TEXT, text(u"Story")}})), "link"},
      {"an empty heading says nothing", element(PAGE_TEXT_BLOCK, TAG_H2, {{PAGE_CMD_ELEMENT_TEXT, {}}}), ""},
      {"a paragraph", element(PAGE_TEXT_BLOCK, TAG_P, {{PAGE_CMD_ELEMENT_TEXT, text(u"Rain.")}}), ""},
      {"an image", element(PAGE_ELEMENT, TAG_IMG, {{PAGE_CMD_VALUE_TEXT, text(u"Logo")}}), ""},
      {"a submit button", input(u"submit", u"Send"), "button"},
      {"a reset button", input(u"reset", u"Clear"), "button"},
      {"an image button", input(u"image"), "button"},
      {"a button element", element(PAGE_ELEMENT, TAG_BUTTON, {{PAGE_CMD_ELEMENT_TEXT, text(u"Menu")}}), "button"},
      {"a button element without text", element(PAGE_ELEMENT, TAG_BUTTON), "button"},
      {"an empty text field", input(u"text"), "edit"},
      {"a text field with text", input(u"text", u"Ann"), "edit"},
      {"a password field", input(u"password", u"abcd"), "password edit"},
      {"a text area", element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")}}), "multi-line edit"},
      {"a select box of one row", select_box(1), "drop down list"},
      {"a select box of several rows", select_box(5), "list box"},
      {"a check box: its state names it", input(u"checkbox", u"1"), ""},
      {"a radio button: its state names it", input(u"radio", u"0"), ""},
      {"a hidden input", input(u"hidden"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageReader* reader = reader_on(c.element);
    EXPECT_EQ(c.words, words_of(reader->element_kind_prompt(false)));
    EXPECT_EQ(c.words, words_of(reader->element_kind_prompt(true)));
    delete reader;
  }
  EXPECT_EQ(0u, page_element_kind_prompt(ELEMENT_UNNAMED));
  EXPECT_EQ(0u, page_element_kind_prompt(ELEMENT_LIST_BOX + 1));
}

// Read with the scheme's description, a kind the scheme names is left to it; read again without
// it, the reader names the kind. A state whose words name the kind, and the text only scheme,
// leave it unnamed either way.
TEST_F(PageElementKinds, TheSchemeInForceDecidesWhetherTheReaderNamesTheKind) {
  PageReader* link = reader_on(in_link(element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Weather")}})));
  ASSERT_NE(nullptr, link->object_area);
  AreaVerbosity* link_entry = verbosity_entry_of_area(link->object_area);
  ASSERT_NE(nullptr, link_entry);
  EXPECT_EQ("link", words_of(link->element_kind_prompt(false)));

  link_entry->enable = 1;
  EXPECT_EQ("", words_of(link->element_kind_prompt(false))) << "the scheme names links itself";
  EXPECT_EQ("link", words_of(link->element_kind_prompt(true))) << "read again, without the scheme's description";
  link_entry->enable = 0;

  use_scheme(TEXT_ONLY_SCHEME);
  EXPECT_EQ("", words_of(link->element_kind_prompt(false)));
  EXPECT_EQ("", words_of(link->element_kind_prompt(true)));
  use_scheme(STANDARD_SCHEME);
  EXPECT_EQ("link", words_of(link->element_kind_prompt(false)));

  link->release_model();
  EXPECT_EQ(0u, link->element_kind_prompt(false)) << "no model, no element";
  delete link;

  PageReader* button = reader_on(input(u"submit", u"Send"));
  AreaVerbosity* button_entry = verbosity_entry_of_area(button->element_area);
  ASSERT_NE(nullptr, button_entry);
  auto* state = new StateVerb(button_entry);
  state->order = 1;
  ASSERT_TRUE(state->make_items(1));
  state->items[0].opt = 0;
  state->items[0].prompt_includes_type = 1;
  EXPECT_EQ("", words_of(button->element_kind_prompt(false))) << "a spoken state names the kind";
  EXPECT_EQ("", words_of(button->element_kind_prompt(true)));
  state->items[0].prompt_includes_type = 0;
  EXPECT_EQ("button", words_of(button->element_kind_prompt(false))) << "a spoken state that does not name it";
  delete button;

  // The select box's option is what the scheme describes: a scheme that names its item names
  // the box.
  PageReader* box = reader_on(select_box(1));
  AreaVerbosity* item_entry = verbosity_entry_of_area(box->element_area);
  ASSERT_NE(nullptr, item_entry);
  item_entry->enable = 1;
  EXPECT_EQ("", words_of(box->element_kind_prompt(false)));
  EXPECT_EQ("drop down list", words_of(box->element_kind_prompt(true)));
  delete box;
}

// On opening, the focus announcement says the page's title and then the element under the
// server's cursor: that element keeps the words of the page's first text, without its kind,
// once; a move of the user's and the next page's events end that (an event posted before the
// page was said belongs to that page and does not). A blank title is not said, and the element
// is then said as any.
TEST_F(PageElementKinds, ThePagesFirstTextAfterItsTitleIsSaidWithoutItsKindOnce) {
  PageReader* reader = reader_on(in_link(element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Weather")}})));
  UString utterance;
  page_reader_state.title_pending = true;
  EXPECT_EQ(0u, reader->announce_position(&utterance, nullptr));
  EXPECT_EQ("", words_of(reader->element_kind_prompt(false))) << "after the title";
  EXPECT_EQ("link", words_of(reader->element_kind_prompt(false))) << "once only";

  page_reader_state.title_pending = true;
  reader->announce_position(&utterance, nullptr);
  reader->navigate(nullptr, 2);  // the next element
  EXPECT_EQ(PAGE_NO_ELEMENT, page_reader_state.first_text_index);

  page_reader_state.title_pending = true;
  reader->announce_position(&utterance, nullptr);
  take_page_event(PAGE_EVENT_NAVIGATION_STARTING, page_reader_state.page_said_at - 1);
  EXPECT_EQ(7u, page_reader_state.first_text_index) << "an event posted before the page was said";
  take_page_event(PAGE_EVENT_NAVIGATION_STARTING, GetTickCount());
  EXPECT_EQ(PAGE_NO_ELEMENT, page_reader_state.first_text_index);

  EXPECT_EQ(0u, reader->announce_position(&utterance, nullptr));
  EXPECT_EQ("link", words_of(reader->element_kind_prompt(false))) << "no title pending: an element like any";

  scripted.page[PAGE_CMD_TITLE] = text(u"  ");
  page_reader_state.title_pending = true;
  EXPECT_EQ(0u, reader->announce_position(&utterance, nullptr));
  EXPECT_EQ("link", words_of(reader->element_kind_prompt(false))) << "no title said";
  delete reader;
}

}  // namespace
}  // namespace page_reader_test
