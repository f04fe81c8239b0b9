// The web page reader against a scripted page server over the real page channel: entity
// replacement, the model of each kind of element, the moves, finding text and a server that
// fails.
#include "link_records.h"
#include "page_reader_fixture.h"

#include <algorithm>

#include "continuous_reading.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "navigation.h"
#include "operation.h"
#include "qvl_mem.h"
#include "text_runs.h"
#include "text_search_record.h"
#include "utterance.h"

namespace page_reader_test {
namespace {

TEST(PageEntities, ReplacesKnownNamesAndKeepsEverythingElse) {
  struct Case {
    std::u16string input, expected;
  } cases[] = {
      {u"caf&eacute;", u"caf\u00E9"},
      {u"Brand&trade; name", u"Brand\u2122 name"},
      {u"soft&shy;hyphen", u"soft\u00ADhyphen"},
      {u"a&nbsp;b", u"a\u00A0b"},
      {u"&lt;b&gt; &quot;x&quot; &amp; &copy;", u"<b> \"x\" & \u00A9"},
      {u"fish & chips", u"fish & chips"},
      {u"AT&T", u"AT&T"},
      {u"&AMP; stays", u"&AMP; stays"},
      {u"end &eacute", u"end &eacute"},
      {u"&yuml;&Yacute;&szlig;", u"\u00FF\u00DD\u00DF"},
      {u"&&amp;", u"&&"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input.begin(), c.input.end()));
    std::u16string buffer = c.input;
    decode_html_entities(buffer.data());
    EXPECT_EQ(c.expected, std::u16string(buffer.c_str()));
  }
  decode_html_entities(nullptr);  // nothing to do, no fault
}

// ---- The model ----

struct ModelCase {
  const char* name;
  Answers element;
  DWORD reading_mode;
  AREA_TYPE cursor_type;     // the area under the cursor
  std::u16string cursor_text;
  AREA_TYPE element_type;    // the element area
  AREA_STATE state;
  BYTE state_value;
  DWORD confidence;
  DWORD caret;
};

class PageReaderModel : public PageReaderTest {};

TEST_F(PageReaderModel, EachKindAndTagGivesItsAreasValuesAndStates) {
  const RECT control = {20, 60, 120, 80};
  const ModelCase cases[] = {
      {"an empty text outside lists adds nothing and keeps the weight",
       element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, {}}}), 0, PANE, u"Page", PANE,
       AREA_STATE::checked, 0, 0, 0},
      {"a text block", element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Hello &amp; bye")}}), 0, TEXT,
       u"Hello & bye", TEXT, AREA_STATE::checked, 0, 100, 0},
      {"a text inside a link", element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"More")},
                                                             {PAGE_CMD_IN_LINK, word(1)}}),
       0, TEXTLINK, u"More", TEXTLINK, AREA_STATE::checked, 0, 100, 0},
      {"a link of blanks is read by its address",
       element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"   ")}, {PAGE_CMD_HREF, text(u"http://x/a")},
                                     {PAGE_CMD_IN_LINK, word(1)}}),
       0, TEXTLINK, u"http://x/a", TEXTLINK, AREA_STATE::checked, 0, 100, 0},
      {"a pull-down select of size 1",
       element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"Red")}, {PAGE_CMD_SELECT_SIZE, word(1)},
                                          {PAGE_CMD_OPTION_COUNT, word(3)}, {PAGE_CMD_RECT, rect(control)}}),
       0, TEXT, u"Red", ITEM, AREA_STATE::checked, 0, 100, 0},
      {"a check box whose value begins with 1 is checked",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"CheckBox")}, {PAGE_CMD_VALUE_TEXT, text(u"1")}}),
       0, CHECKBOX, u"", CHECKBOX, AREA_STATE::checked, 3, 100, 0},
      {"a check box whose value begins with 0 is not",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"checkbox")}, {PAGE_CMD_VALUE_TEXT, text(u"0")}}),
       0, CHECKBOX, u"", CHECKBOX, AREA_STATE::checked, 1, 100, 0},
      {"a radio button whose value begins with a letter is not",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"radio")}, {PAGE_CMD_VALUE_TEXT, text(u"on")}}),
       0, RADIO, u"", RADIO, AREA_STATE::checked, 1, 100, 0},
      {"a password of four characters shows four stars",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"password")}, {PAGE_CMD_VALUE_TEXT, text(u"abcd")},
                                         {PAGE_CMD_CARET_POSITION, word(3)}}),
       0, TEXT, u"****", EDIT, AREA_STATE::checked, 0, 100, 2},
      {"a text field's caret is the server's value less 1",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}, {PAGE_CMD_VALUE_TEXT, text(u"hello")},
                                         {PAGE_CMD_CARET_POSITION, word(5)}}),
       0, TEXT, u"hello", EDIT, AREA_STATE::checked, 0, 100, 4},
      {"a text area in reading mode 2 shows its caret line",
       element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")},
                                            {PAGE_CMD_VALUE_TEXT, text(u"one\r\ntwo")},
                                            {PAGE_CMD_CARET_LINE_TEXT, text(u"two")}}),
       READ_PHYSICAL_WITH_CURSOR_KEYS, TEXT, u"two", EDIT, AREA_STATE::checked, 0, 100, 0},
      {"a text area in reading mode 0 shows its value",
       element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")},
                                            {PAGE_CMD_VALUE_TEXT, text(u"one")},
                                            {PAGE_CMD_CARET_LINE_TEXT, text(u"two")}}),
       0, TEXT, u"one", EDIT, AREA_STATE::checked, 0, 100, 0},
      {"a submit button is labelled by its caption",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"submit")}, {PAGE_CMD_VALUE_TEXT, text(u"Go")}}),
       0, BUTTON, u"Go", BUTTON, AREA_STATE::checked, 0, 100, 0},
      {"an image button is labelled by its alternative text, the label the server records",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"image")}, {PAGE_CMD_ELEMENT_TEXT, text(u"Search")},
                                         {PAGE_CMD_VALUE_TEXT, text(u"")}}),
       0, BUTTON, u"Search", BUTTON, AREA_STATE::checked, 0, 100, 0},
      {"a button element is labelled by its text",
       element(PAGE_ELEMENT, TAG_BUTTON, {{PAGE_CMD_ELEMENT_TEXT, text(u"Search the site")},
                                          {PAGE_CMD_RECT, rect(control)}}),
       0, BUTTON, u"Search the site", BUTTON, AREA_STATE::checked, 0, 100, 0},
      {"a hidden input adds nothing", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"hidden")}}), 0,
       PANE, u"Page", PANE, AREA_STATE::checked, 0, 0, 0},
      {"an image is read by its alternative text",
       element(PAGE_ELEMENT, TAG_IMG, {{PAGE_CMD_VALUE_TEXT, text(u"Logo")}}), 0, TEXT, u"Logo", TEXT,
       AREA_STATE::checked, 0, 100, 0},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    scripted = ScriptedPage{};
    scripted.page[PAGE_CMD_TITLE] = text(u"Page");
    scripted.page[PAGE_CMD_STATUS] = word(4);
    scripted.page[PAGE_CMD_INDEX] = word(7);
    scripted.elements = {c.element};
    ReaderSituation situation{nullptr, 1};
    situation.reading_mode = c.reading_mode;
    current_situation = &situation;
    PageReader* reader = make_reader();
    current_situation = nullptr;
    ASSERT_NE(nullptr, reader->object_area);
    ASSERT_NE(nullptr, reader->element_area);
    EXPECT_EQ(c.cursor_type, reader->object_area->type);
    EXPECT_EQ(c.cursor_text, text_of(reader->object_area));
    EXPECT_EQ(c.element_type, reader->element_area->type);
    EXPECT_EQ(c.state_value, state_of(reader->element_area, c.state));
    if (c.confidence != 0) EXPECT_EQ(c.confidence, reader->confidence);
    EXPECT_EQ(c.caret, reader->caret_position);
    EXPECT_EQ(7u, reader->element_index);
    EXPECT_TRUE(reader->registered);
    delete reader;
  }
}

// A button's caption is its text and, as a drawn button's caption is, a text area under it, so
// that reading the button's label (the button itself) says the caption; a button without a
// caption has none.
TEST_F(PageReaderModel, AButtonsCaptionIsATextAreaUnderIt) {
  for (int round = 0; round < 4; ++round) {
    std::u16string caption = round % 2 == 0 ? u"Send" : u"";
    bool button_element = round >= 2;
    SCOPED_TRACE(std::string(caption.begin(), caption.end()) + (button_element ? " <button>" : " <input>"));
    scripted = ScriptedPage{};
    scripted.page[PAGE_CMD_TITLE] = text(u"Page");
    scripted.page[PAGE_CMD_STATUS] = word(4);
    // An input button's caption is its value; a button element's is its text.
    scripted.elements = {button_element ? element(PAGE_ELEMENT, TAG_BUTTON, {{PAGE_CMD_ELEMENT_TEXT, text(caption)}})
                                        : element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"submit")},
                                                                            {PAGE_CMD_VALUE_TEXT, text(caption)}})};
    PageReader* reader = make_reader();
    Area* button = reader->element_area;
    ASSERT_NE(nullptr, button);
    ASSERT_EQ(BUTTON, button->type);
    EXPECT_EQ(button, button->labels_after);
    Area* child = button->first_child_area();
    if (caption.empty()) {
      EXPECT_EQ(nullptr, child);
    } else {
      ASSERT_NE(nullptr, child);
      EXPECT_EQ(TEXT, child->type);
      EXPECT_EQ(caption, text_of(child));
      EXPECT_EQ(nullptr, child->next_area());
    }
    delete reader;
  }
}

// A control's record text is its whole label: the control holds it as its own text. A check
// box, a radio button, a field, empty or filled, and a select box label themselves before (their
// second link to themselves, said as text in every label mode, flag bit 16), so that the label
// comes before the state or the kind and value; no text area under the control says it again.
// A control with a label of the page's is not labelled again from the text drawn beside it. A
// field's value and a select box's option stay the text under the cursor, apart from the label;
// a text area with a value answers that value for its text, which is no label.
TEST_F(PageReaderModel, AControlHoldsItsWholeLabelApartFromItsValue) {
  enum class Link { none, before };
  struct Case {
    const char* name;
    Answers element;
    AREA_TYPE type;               // the control's area
    std::u16string label;         // the control's own text
    std::u16string cursor_text;   // the text under the cursor
    Link link;                    // how the control labels itself
  } const cases[] = {
      {"a radio button: its whole label, not its first word",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"radio")}, {PAGE_CMD_VALUE_TEXT, text(u"0")},
                                         {PAGE_CMD_ELEMENT_TEXT, text(u"Remember me for a day")}}),
       RADIO, u"Remember me for a day", u"Remember me for a day", Link::before},
      {"a radio button whose label begins with the same word",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"radio")}, {PAGE_CMD_VALUE_TEXT, text(u"1")},
                                         {PAGE_CMD_ELEMENT_TEXT, text(u"Remember me on this computer")}}),
       RADIO, u"Remember me on this computer", u"Remember me on this computer", Link::before},
      {"a check box",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"checkbox")}, {PAGE_CMD_VALUE_TEXT, text(u"0")},
                                         {PAGE_CMD_ELEMENT_TEXT, text(u"Keep me signed in")}}),
       CHECKBOX, u"Keep me signed in", u"Keep me signed in", Link::before},
      {"an empty search field labelled by aria-label",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")},
                                         {PAGE_CMD_ELEMENT_TEXT, text(u"Search the site")}}),
       EDIT, u"Search the site", u"Search the site", Link::before},
      {"a filled field: the value under the cursor, the label apart",
       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}, {PAGE_CMD_VALUE_TEXT, text(u"Ann")},
                                         {PAGE_CMD_ELEMENT_TEXT, text(u"User name")}}),
       EDIT, u"User name", u"Ann", Link::before},
      {"an empty text area labelled by its label element",
       element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")},
                                            {PAGE_CMD_ELEMENT_TEXT, text(u"Your comment")}}),
       EDIT, u"Your comment", u"Your comment", Link::before},
      {"a text area with a value: its text is its value, no label",
       element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")},
                                            {PAGE_CMD_VALUE_TEXT, text(u"Nice page")},
                                            {PAGE_CMD_ELEMENT_TEXT, text(u"Nice page")}}),
       EDIT, u"", u"Nice page", Link::none},
      {"a field without a label", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}}), EDIT, u"",
       u"", Link::none},
      {"a select box labelled by label for=",
       element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"English")}, {PAGE_CMD_SELECT_SIZE, word(1)},
                                          {PAGE_CMD_OPTION_COUNT, word(4)},
                                          {PAGE_CMD_ELEMENT_TEXT, text(u"Interface language")}}),
       LISTBOX, u"Interface language", u"English", Link::before},
      {"a second select box",
       element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"UTC+1")}, {PAGE_CMD_SELECT_SIZE, word(1)},
                                          {PAGE_CMD_OPTION_COUNT, word(30)},
                                          {PAGE_CMD_ELEMENT_TEXT, text(u"Time zone")}}),
       LISTBOX, u"Time zone", u"UTC+1", Link::before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted = ScriptedPage{};
    scripted.page[PAGE_CMD_TITLE] = text(u"Page");
    scripted.page[PAGE_CMD_STATUS] = word(4);
    scripted.elements = {c.element};
    PageReader* reader = make_reader();
    Area* control = reader->model_element();
    if (control != nullptr && control->type == ITEM) control = control->parent_area();
    ASSERT_NE(nullptr, control);
    ASSERT_EQ(c.type, control->type);
    EXPECT_EQ(c.label, text_of(control));
    EXPECT_EQ(nullptr, control->labels_after) << "no label after the control: it would be said again";
    EXPECT_EQ(c.label.empty(), (control->flags2 & AREA_FLAG2_NEW_AREA) != 0)
        << "only a control without a label of the page's is labelled from the text drawn around it";
    if (c.link == Link::before) {
      EXPECT_EQ(control, control->labels_before);
      EXPECT_EQ(2u, control->label_work[1]) << "said as text in every label mode";
      EXPECT_NE(0u, control->flags & 0x10000u);
    } else {
      EXPECT_EQ(nullptr, control->labels_before);
    }
    Area* first = control->first_child_area();
    EXPECT_TRUE(first == nullptr || first->type != TEXT || text_of(first) != c.label) << "the label is no text area";
    ASSERT_NE(nullptr, reader->object_area);
    EXPECT_EQ(c.cursor_text, text_of(reader->object_area));
    delete reader;
  }
}

TEST_F(PageReaderModel, AnEmptyTextOutsideListsLeavesTheWeightAsItWas) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.elements = {element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, {}}})};
  auto* reader = new PageReader(page_area(), VC_NOT_CARRIED, nullptr, &cursors);
  reader->register_client();
  reader->confidence = 42;
  reader->ReportAreas();
  EXPECT_EQ(42u, reader->confidence);
  EXPECT_EQ(PANE, reader->object_area->type);
  EXPECT_EQ(u"Page", text_of(reader->object_area));
  EXPECT_EQ(nullptr, reader->object_area->first_child_area());
  delete reader;
}

TEST_F(PageReaderModel, ListItemsAndSelectListsCarryTheirCountsAndNumbers) {
  const RECT item_rect = {10, 50, 200, 70};
  struct Case {
    const char* name;
    Answers element;
    AREA_TYPE holder;  // the element area's parent
    DWORD holder_value;
    BYTE item_kind;
    DWORD item_value;
    BYTE pull_down;
  } cases[] = {
      {"an ordered-list item in its container", element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Second")},
                                                                              {PAGE_CMD_ORDERED_LIST_COUNT, word(3)},
                                                                              {PAGE_CMD_ITEM_NUMBER, word(2)},
                                                                              {PAGE_CMD_RECT, rect(item_rect)}}),
       CONTAINER, 3, 2, 2, 0},
      {"an item of another list at its level", element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Dot")},
                                                                            {PAGE_CMD_ORDERED_LIST_COUNT, word(0)},
                                                                            {PAGE_CMD_LIST_COUNT, word(4)},
                                                                            {PAGE_CMD_LIST_LEVEL, word(2)},
                                                                            {PAGE_CMD_RECT, rect(item_rect)}}),
       CONTAINER, 0, 1, 2, 0},
      {"a select of size 0 is a pull-down", element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"A")},
                                                                               {PAGE_CMD_SELECT_SIZE, word(0)},
                                                                               {PAGE_CMD_OPTION_COUNT, word(5)}}),
       LISTBOX, 5, 0, 0, 1},
      {"a select of size 4 is not", element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"A")},
                                                                       {PAGE_CMD_SELECT_SIZE, word(4)},
                                                                       {PAGE_CMD_OPTION_COUNT, word(5)}}),
       LISTBOX, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted = ScriptedPage{};
    scripted.page[PAGE_CMD_TITLE] = text(u"Page");
    scripted.elements = {c.element};
    PageReader* reader = make_reader();
    Area* item = reader->element_area;
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(ITEM, item->type);
    Area* holder = item->parent_area();
    ASSERT_NE(nullptr, holder);
    if (c.holder == LISTBOX) {
      EXPECT_EQ(LISTBOX, holder->type);
      EXPECT_EQ(c.holder_value, holder->value_struct[0]);
      EXPECT_EQ(c.pull_down, state_of(holder, AREA_STATE::open));
    } else if (c.holder_value != 0) {
      EXPECT_EQ(CONTAINER, holder->type);
      EXPECT_EQ(c.holder_value, holder->value_struct[0]);
    } else {
      EXPECT_EQ(reader->model_root, holder);
    }
    if (c.item_kind != 0) {
      EXPECT_EQ(c.item_kind, state_of(item, AREA_STATE::item));
      EXPECT_EQ(c.item_value, item->value_struct[0]);
      EXPECT_EQ(item_rect.top, item->loc.rectangle.top);
      ASSERT_NE(nullptr, item->first_child_area());
      EXPECT_FALSE(text_of(item->first_child_area()).empty());
    }
    delete reader;
  }
}

// A reader made for a reading cursor takes the caret of a field that has it (the server answers
// only for the field with the focus), so that typing into the field is followed; a field the
// server gives no caret keeps caret 0 and the cursor's own character index.
TEST_F(PageReaderModel, AReaderMadeForCursorsTakesTheCaretOnlyWhereTheServerGivesOne) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.elements = {element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")},
                                                         {PAGE_CMD_VALUE_TEXT, text(u"hello")},
                                                         {PAGE_CMD_CARET_POSITION, word(5)}}),
                       element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")},
                                                         {PAGE_CMD_VALUE_TEXT, text(u"other")}})};
  PageReader* reader = make_reader(0);
  EXPECT_EQ(4u, reader->caret_position);
  EXPECT_TRUE(reader->caret_in_field);
  EXPECT_EQ(u"hello", text_of(reader->object_area));
  scripted.cursor = 1;
  rebuild(reader);
  EXPECT_EQ(0u, reader->caret_position);
  EXPECT_FALSE(reader->caret_in_field);
  reader->char_index = 2;
  FocusInfo info;
  reader->get_focus_info(&info, 0);
  EXPECT_EQ(2, info.segment_index);
  delete reader;
}

TEST_F(PageReaderModel, AServerThatRefusesBuildsOnlyTheTitlePane) {
  status.busy = true;  // a page loading: only register and status are served
  scripted.page[PAGE_CMD_STATUS] = word(4);
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.elements = {element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Hidden")}})};
  PageReader* reader = make_reader();
  EXPECT_TRUE(reader->registered);  // registration is served while a page loads
  ASSERT_NE(nullptr, reader->object_area);
  EXPECT_EQ(PANE, reader->object_area->type);
  EXPECT_EQ(u"", text_of(reader->object_area));
  EXPECT_EQ(nullptr, reader->object_area->first_child_area());
  EXPECT_EQ(0u, reader->element_index);
  EXPECT_EQ(0u, reader->text_length);
  delete reader;
}

TEST_F(PageReaderModel, WithoutAServerEveryRequestTimesOutAndOnlyTheTitlePaneIsBuilt) {
  delete server;  // the channel stays; nobody answers (each wait ends on the virtual clock)
  server = nullptr;
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.elements = {element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Hidden")}})};
  PageReader* reader = make_reader();
  EXPECT_FALSE(reader->registered);
  ASSERT_NE(nullptr, reader->object_area);
  EXPECT_EQ(PANE, reader->object_area->type);
  EXPECT_EQ(nullptr, reader->object_area->text);
  EXPECT_EQ(nullptr, reader->object_area->first_child_area());
  EXPECT_EQ(0, reader->navigate(nullptr, 2));
  EXPECT_EQ(0, reader->find_text());
  EXPECT_TRUE(scripted.commands.empty());
  delete reader;
}

TEST_F(PageReaderModel, APageStillLoadingGetsASecondPane) {
  scripted.page[PAGE_CMD_STATUS] = word(1);
  scripted.page[PAGE_CMD_TITLE] = text(u"Loading");
  scripted.elements = {element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"x")}})};
  PageReader* reader = make_reader();
  Area* first = reader->model_root->first_child_area();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(PANE, first->type);
  EXPECT_EQ(1, state_of(first, AREA_STATE::busy));
  EXPECT_EQ(u"Loading", text_of(first));
  EXPECT_EQ(TEXT, reader->object_area->type);
  delete reader;
}

// ---- Navigation ----

class PageReaderMoves : public PageReaderTest {
 protected:
  // Text, hidden input, tiny image, a paragraph tag element, an option block, a link, a large
  // image, a text field and a text inside a link.
  void typical_page() {
    scripted.page[PAGE_CMD_TITLE] = text(u"Page");
    scripted.elements = {
        element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Start")}}),
        element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"hidden")}}),
        element(PAGE_ELEMENT, TAG_IMG, {{PAGE_CMD_IMAGE_SIZE, image_size(1, 1)}, {PAGE_CMD_IN_LINK, word(0)}}),
        element(PAGE_ELEMENT, 60),
        element(PAGE_TEXT_BLOCK, TAG_OPTION, {{PAGE_CMD_ELEMENT_TEXT, text(u"Option")}}),
        element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Home")}, {PAGE_CMD_IN_LINK, word(1)}}),
        element(PAGE_ELEMENT, TAG_IMG, {{PAGE_CMD_IMAGE_SIZE, image_size(40, 20)}, {PAGE_CMD_VALUE_TEXT, text(u"Pic")}}),
        element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}}),
        element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Linked")}, {PAGE_CMD_IN_LINK, word(1)}}),
    };
  }
};

TEST_F(PageReaderMoves, ElementAndLinkMovesPassOverWhatTheySkip) {
  struct Step {
    DWORD code;
    int result;
    size_t cursor_after;
  };
  struct Case {
    const char* name;
    size_t start;
    std::vector<Step> steps;
  } cases[] = {
      {"next element skips hidden inputs, tiny images, other tags and options", 0,
       {{2, 2, 5}, {2, 2, 6}, {2, 2, 7}, {2, 2, 8}}},
      {"the first move at the end returns 0 and leaves the cursor on the last element", 8, {{2, 0, 8}}},
      {"previous element", 8, {{3, 1, 7}, {3, 1, 6}, {3, 1, 5}, {3, 1, 0}, {3, 0, 0}}},
      {"next link or control", 0, {{0, 2, 5}, {0, 2, 7}, {0, 2, 8}, {0, 0, 8}}},
      // A link move that finds no link takes the cursor back to where it started.
      {"previous link or control", 8, {{1, 1, 7}, {1, 1, 5}, {1, 0, 5}}},
      {"top and bottom", 4, {{10, 1, 0}, {11, 1, 8}}},
      {"moves within the element stay", 4, {{4, 9, 4}, {25, 9, 4}, {9, 9, 4}}},
      {"codes not listed do nothing", 4, {{12, 0, 4}, {35, 0, 4}}},
  };
  typical_page();
  PageReader* reader = make_reader();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.cursor = c.start;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.code);
      EXPECT_EQ(step.result, reader->navigate(nullptr, step.code));
      EXPECT_EQ(step.cursor_after, scripted.cursor);
    }
  }
  delete reader;
}

TEST_F(PageReaderMoves, ElementMovesSetTheLabelModeAndTheEditMovement) {
  typical_page();
  PageReader* reader = make_reader();
  ReaderSituation situation{nullptr, 1};
  reader->char_index = 3;
  EXPECT_EQ(2, reader->navigate(&situation, 2));
  EXPECT_EQ(1u, reader->label_mode());
  EXPECT_EQ(1u, situation.edit_movement);
  EXPECT_EQ(0, reader->char_index);
  EXPECT_EQ(2, reader->navigate(&situation, 0));
  EXPECT_EQ(0u, reader->label_mode());
  // The next link past the last says that the page ends, as Down past the last element does:
  // its element is kept as said and not read again (the words are the booted phone's test's),
  // for the announcement that compares it next, once.
  situation.edit_movement = 0;
  scripted.cursor = 8;
  EXPECT_EQ(0, reader->navigate(&situation, 0));
  EXPECT_EQ(LABEL_MODE_UNCHANGED, reader->label_mode());
  EXPECT_EQ(0u, situation.edit_movement);
  EXPECT_EQ(8u, scripted.cursor);
  EXPECT_EQ(1, reader->same_control(reader, nullptr));
  EXPECT_EQ(LABEL_MODE_READ, reader->label_mode());
  reader->set_label_mode(0);
  // The previous link before the first reads its element again, as Up before the first does.
  scripted.cursor = 7;
  EXPECT_EQ(1, reader->navigate(&situation, 1));
  EXPECT_EQ(0u, reader->label_mode());
  EXPECT_EQ(0, reader->navigate(&situation, 1));
  EXPECT_EQ(1u, reader->label_mode());
  EXPECT_EQ(1u, situation.edit_movement);
  EXPECT_EQ(5u, scripted.cursor);
  delete reader;
}

// An activation that brings no new page and no new check state says its element at once (a
// field, a select box, an element on which nothing changed), whether the server activated it or
// left it to the pointer, and leaves its label unsaid by the focus announcement after it; a
// link, a button that sends a form, a check box and a radio button leave the words to what they
// bring and the label mode as it was.
TEST_F(PageReaderMoves, AnActivationSaysItsElementUnlessItBringsAPageOrAState) {
  struct Case {
    const char* name;
    Answers element;
    bool activated;
    bool says_itself;
  } const cases[] = {
      {"a text field", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}}), true, true},
      {"a password field", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"Password")}}), true, true},
      {"a text area", element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")}}), true, true},
      {"a select box", element(PAGE_ELEMENT, TAG_SELECT), true, true},
      {"a text, left to the pointer", element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_IN_LINK, word(0)}}), false, true},
      {"a link", element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_IN_LINK, word(1)}}), true, false},
      {"a text in a link", element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_IN_LINK, word(1)}}), true, false},
      {"a submit button", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"SUBMIT")}}), true, false},
      {"an image button", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"image")}}), true, false},
      {"a push button", element(PAGE_ELEMENT, TAG_BUTTON), true, false},
      {"a check box", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"checkbox")}}), true, false},
      {"a radio button", element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"radio")}}), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.elements = {c.element};
    scripted.cursor = 0;
    scripted.page.erase(PAGE_CMD_ACTIVATE);
    if (c.activated) scripted.page[PAGE_CMD_ACTIVATE] = {};
    PageReader* reader = make_reader();
    reader->set_label_mode(1);
    scripted.commands.clear();
    EXPECT_EQ(c.activated ? 1 : 0, reader->activate(nullptr, 0));
    bool asked_text = std::find(scripted.commands.begin(), scripted.commands.end(),
                                static_cast<DWORD>(PAGE_CMD_ELEMENT_TEXT)) != scripted.commands.end();
    EXPECT_EQ(c.says_itself, asked_text) << "its text asked to be said";
    EXPECT_EQ(c.says_itself ? 0u : 1u, reader->label_mode());
    delete reader;
  }
}

// Down past the page's last element says that the page ends (the words are the booted phone's
// test's): the cursor stays, and the element is not read again, however often Down is pressed
// (the label mode keeps it as said, the edit movement that would read it is left as it was).
// Up before the first element still reads that element again.
TEST_F(PageReaderMoves, DownPastTheLastElementLeavesTheElementUnreadEachTime) {
  typical_page();
  PageReader* reader = make_reader();
  ReaderSituation situation{nullptr, 1};
  scripted.cursor = 7;
  EXPECT_EQ(2, reader->navigate(&situation, 2));
  EXPECT_EQ(8u, scripted.cursor);
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    reader->navigate(&situation, 0);  // a link move that finds none sets the label mode again
    scripted.cursor = 8;
    situation.edit_movement = 0;
    reader->set_label_mode(0);
    EXPECT_EQ(0, reader->navigate(&situation, 2));
    EXPECT_EQ(8u, scripted.cursor);
    EXPECT_EQ(LABEL_MODE_UNCHANGED, reader->label_mode());
    EXPECT_EQ(0u, situation.edit_movement);
  }
  scripted.cursor = 0;
  EXPECT_EQ(0, reader->navigate(&situation, 3));
  EXPECT_EQ(1u, reader->label_mode());
  EXPECT_EQ(1u, situation.edit_movement);
  delete reader;
}

TEST_F(PageReaderMoves, KindMovesAndTheirRepeats) {
  typical_page();
  PageReader* reader = make_reader();
  // Before any kind move the repeats do nothing and send nothing.
  scripted.commands.clear();
  EXPECT_EQ(0, reader->navigate(nullptr, 33));
  EXPECT_EQ(0, reader->navigate(nullptr, 34));
  EXPECT_TRUE(scripted.commands.empty());
  // Blocks: 8 when moved, 0 when not, both ways.
  EXPECT_EQ(0, reader->navigate(nullptr, 30));
  EXPECT_EQ(0, reader->navigate(nullptr, 29));
  scripted.page[PAGE_CMD_PREVIOUS_BLOCK] = {};
  EXPECT_EQ(8, reader->navigate(nullptr, 30));
  EXPECT_EQ(KIND_BLOCK, page_reader_state.last_move_kind);
  EXPECT_EQ(8, reader->navigate(nullptr, 34));
  EXPECT_EQ(0, reader->navigate(nullptr, 33));
  // A search by area type picks the first mark in its order and sets the repeat kind.
  struct Case {
    const char* name;
    std::vector<AREA_TYPE> types;
    DWORD direction;
    DWORD command;
    int result;
    DWORD kind;
  } cases[] = {
      {"heading before edit", {EDIT, HEADING}, 2, PAGE_CMD_NEXT_HEADING, 6, KIND_HEADING},
      {"edit before choice", {CHECKBOX, EDIT}, 1, PAGE_CMD_PREVIOUS_EDIT, 6, KIND_EDIT},
      {"choice before list or table", {TABLE, LISTBOX}, 2, PAGE_CMD_NEXT_CHOICE, 6, KIND_CHOICE},
      {"list or table before button", {ITEM, LINK}, 2, PAGE_CMD_NEXT_LIST_OR_TABLE, 6, KIND_LIST_OR_TABLE},
      {"button before row", {BUTTON, CELL}, 1, PAGE_CMD_PREVIOUS_BUTTON, 6, KIND_BUTTON},
      {"row", {CELL}, 2, PAGE_CMD_NEXT_ITEM, 6, KIND_ITEM},
      {"anything else: plain text", {PANE}, 2, PAGE_CMD_NEXT_PLAIN, 6, KIND_PLAIN},
      {"text only gives 0", {TEXT}, 2, 0, 0, KIND_PLAIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OPERATION_AREA record = {};
    record.direction = c.direction;
    for (AREA_TYPE type : c.types) record.area_types[type] = 1;
    if (c.command != 0) scripted.page[c.command] = {};
    scripted.commands.clear();
    EXPECT_EQ(c.result, reader->move_into_area(nullptr, &record));
    EXPECT_EQ(c.kind, page_reader_state.last_move_kind);
    if (c.command != 0) {
      EXPECT_EQ((std::vector<DWORD>{PAGE_CMD_INDEX, c.command}), scripted.commands);
      EXPECT_EQ(6, reader->navigate(nullptr, c.direction == 1 ? 34 : 33));
    } else {
      EXPECT_TRUE(scripted.commands.empty());
    }
  }
  EXPECT_EQ(0, reader->move_into_area(nullptr, nullptr));
  // A kind move the server refuses leaves the repeat kind.
  OPERATION_AREA refused = {};
  refused.direction = 1;
  refused.area_types[HEADING] = 1;
  EXPECT_EQ(0, reader->move_into_area(nullptr, &refused));
  EXPECT_EQ(KIND_PLAIN, page_reader_state.last_move_kind);
  delete reader;
}

// The page server answers a heading move past the last heading (or before the first) as done
// and leaves its cursor where it was. Before the first, the reader reads that element again
// (label mode 1, the edit movement 1), as after a previous link move that finds nothing; past
// the last it says that the page ends, as Down past the last element does, and ends as Down's
// move does (nothing moved, 0): the element is not read again. A move that reaches a heading,
// or one the server refuses, does neither.
// The heading keys come as a search by area type; the repeat keys as codes 33 and 34.
TEST_F(PageReaderMoves, AHeadingMoveThatFindsNothingSaysTheEndOrReadsTheFirstAgain) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.elements = {
      element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"First")}, {PAGE_CMD_INDEX, word(0)}, {HEADING_MARK, {}}}),
      element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Text")}, {PAGE_CMD_INDEX, word(1)}}),
      element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Last")}, {PAGE_CMD_INDEX, word(2)}, {HEADING_MARK, {}}}),
  };
  scripted.walks_kinds = true;
  scripted.kind_end_stays = true;
  PageReader* reader = make_reader();
  ReaderSituation situation{nullptr, 1};
  ReaderSituation* situation_before = current_situation;
  current_situation = &situation;
  struct Case {
    const char* name;
    bool refused;   // the server refuses the move
    size_t start;
    bool by_search;  // the heading key; else the repeat key
    bool backwards;
    int result;
    size_t cursor_after;
    bool read_again;
    bool kept;  // the page's end said, the element kept as said
  } cases[] = {
      {"next heading reaches the last", false, 0, true, false, 6, 2, false, false},
      {"next heading past the last", false, 2, true, false, 0, 2, false, true},
      {"previous heading reaches the first", false, 2, true, true, 6, 0, false, false},
      {"previous heading before the first", false, 0, true, true, 6, 0, true, false},
      {"repeated next heading past the last", false, 2, false, false, 0, 2, false, false},
      {"repeated previous heading from the text", false, 1, false, true, 6, 0, false, false},
      {"a refused move", true, 2, true, false, 0, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.kind_end_stays = !c.refused;
    scripted.cursor = c.start;
    reader->char_index = 3;
    reader->set_label_mode(0);
    situation.edit_movement = 0;
    OPERATION_AREA record = {};
    record.direction = c.backwards ? 1 : 2;
    record.area_types[HEADING] = 1;
    if (c.by_search)
      EXPECT_EQ(c.result, reader->move_into_area(nullptr, &record));
    else
      EXPECT_EQ(c.result, reader->navigate(&situation, c.backwards ? 34 : 33));
    EXPECT_EQ(c.cursor_after, scripted.cursor);
    EXPECT_EQ(c.read_again ? 1u : 0u, situation.edit_movement);
    // The repeat keys read their element in any case.
    EXPECT_EQ(c.read_again || !c.by_search ? LABEL_MODE_READ : c.kept ? LABEL_MODE_UNCHANGED : 0u,
              reader->label_mode());
    if (c.read_again) EXPECT_EQ(0, reader->char_index);
  }
  current_situation = situation_before;
  delete reader;
}

// ---- Finding text, scrolling and the rest ----

TEST_F(PageReaderMoves, FindTextSendsTheSearchTextAfterReturningToTheMark) {
  typical_page();
  PageReader* reader = make_reader();
  // No mark: nothing.
  EXPECT_EQ(0, reader->find_text());
  scripted.page[PAGE_CMD_RETURN_TO_MARK] = {};
  scripted.page[PAGE_CMD_FIND_TEXT] = word(1);
  // An empty search text: 1 once back at the mark, nothing sought.
  page_reader_state.search_text[0] = 0;
  scripted.commands.clear();
  EXPECT_EQ(1, reader->find_text());
  EXPECT_EQ(std::vector<DWORD>{PAGE_CMD_RETURN_TO_MARK}, scripted.commands);
  wcscpy(page_reader_state.search_text, u"needle");
  EXPECT_EQ(1, reader->find_text());
  EXPECT_EQ(text(u"needle"), scripted.find_data);
  scripted.page.erase(PAGE_CMD_FIND_TEXT);
  EXPECT_EQ(0, reader->find_text());
  delete reader;
}

// The text the user typed for the find (the find command's record in the search slot) is sought
// from where the server's cursor stands, not from the find dialog's mark; not found, the cursor
// stays and the answer is 0. A record of another kind keeps to the dialog's search text.
TEST_F(PageReaderMoves, ATypedFindSeeksItsTextFromTheCursorNotFromTheMark) {
  typical_page();
  PageReader* reader = make_reader();
  scripted.page[PAGE_CMD_RETURN_TO_MARK] = {};
  WCHAR typed[] = u"race";
  TEXT_SEARCH_RECORD record = text_search_for(typed, 2, TEXT_SEARCH_PART_ANY_CASE);
  text_search_slot = reinterpret_cast<OPERATION_MARKER*>(&record);
  struct Case {
    const char* name;
    bool answered;
    DWORD found;
    int result;
  } cases[] = {{"found", true, 1, 1}, {"not on the rest of the page", true, 0, 0}, {"no answer", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answered) scripted.page[PAGE_CMD_FIND_TEXT] = word(c.found);
    else scripted.page.erase(PAGE_CMD_FIND_TEXT);
    scripted.commands.clear();
    scripted.find_data.clear();
    EXPECT_EQ(c.result, reader->find_text());
    EXPECT_EQ(std::vector<DWORD>{PAGE_CMD_FIND_TEXT}, scripted.commands) << "no return to the mark";
    EXPECT_EQ(text(u"race"), scripted.find_data);
  }
  // A map's text record (no typed text) finds as the dialog does: from the mark, its own text.
  TEXT_SEARCH_RECORD map_record = text_search_for(typed, 2);
  text_search_slot = reinterpret_cast<OPERATION_MARKER*>(&map_record);
  wcscpy(page_reader_state.search_text, u"needle");
  scripted.page[PAGE_CMD_FIND_TEXT] = word(1);
  scripted.commands.clear();
  EXPECT_EQ(1, reader->find_text());
  EXPECT_EQ((std::vector<DWORD>{PAGE_CMD_RETURN_TO_MARK, PAGE_CMD_FIND_TEXT}), scripted.commands);
  EXPECT_EQ(text(u"needle"), scripted.find_data);
  text_search_slot = nullptr;
  page_reader_state.search_text[0] = 0;
  delete reader;
}

TEST_F(PageReaderMoves, ScrollingAnswersTheServerOrPressesNothingForAViewOfNoHeight) {
  typical_page();
  PageReader* reader = make_reader();
  scripted.page[PAGE_CMD_SCROLL_INTO_VIEW] = word(3);
  EXPECT_EQ(3, reader->scroll_into_view());
  scripted.page[PAGE_CMD_SCROLL_INTO_VIEW] = word(0);
  scripted.page[PAGE_CMD_RECT] = rect({0, 500, 100, 520});
  MoveWindow(view, 0, 40, 240, 0, FALSE);
  EXPECT_EQ(0, reader->scroll_into_view());
  scripted.page[PAGE_CMD_RECT] = rect({0, 60, 100, 80});
  MoveWindow(view, 0, 40, 240, 200, FALSE);
  EXPECT_EQ(0, reader->scroll_into_view());  // already in view
  delete reader;
}

TEST_F(PageReaderMoves, ActivationLinksAndSameness) {
  typical_page();
  PageReader* reader = make_reader();
  EXPECT_EQ(0, reader->activate(nullptr, 0));
  EXPECT_EQ(0, reader->follow_link());
  scripted.page[PAGE_CMD_ACTIVATE] = {};
  scripted.page[PAGE_CMD_FOLLOW_LINK] = {};
  EXPECT_EQ(1, reader->activate(nullptr, 0));
  EXPECT_EQ(1, reader->follow_link());
  EXPECT_EQ(1, reader->read_caret(nullptr));
  EXPECT_EQ(1, reader->move_to_point(nullptr, POINT{}));
  EXPECT_EQ(PAGE_READER_COMPARE_TYPE, reader->CompareType());
  EXPECT_NE(0u, reader->state & PAGE_READER_STATUS);
  PageReader* copy = static_cast<PageReader*>(reader->create_copy(reader->area, 0, &cursors));
  ASSERT_NE(nullptr, copy);
  EXPECT_TRUE(copy->registered);
  EXPECT_EQ(1, reader->Compare(copy));
  EXPECT_EQ(1, reader->same_control(copy, nullptr));
  copy->element_index = reader->element_index + 1;
  EXPECT_EQ(0, reader->same_control(copy, nullptr));
  EXPECT_EQ(1, reader->same_control(nullptr, reader->model_root->first_child_area()));  // a pane
  delete copy;
  delete reader;
}

TEST_F(PageReaderTest, TheFactoryMakesReadersOnlyForThePageViewInFocus) {
  Area* area = page_area();
  ControlReader* made = PageReader::create(area, built.situation, nullptr);
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(1, page_reader_state.page_window_check);
  EXPECT_TRUE(static_cast<PageReader*>(made)->registered);
  delete made;
  built.situation->focus_window = nullptr;
  EXPECT_EQ(nullptr, PageReader::create(area, built.situation, nullptr));
  // Attach clicks the server's cursor element after registering.
  scripted.commands.clear();
  ControlReader* attached = PageReader::attach(area, 0, &cursors);
  ASSERT_NE(nullptr, attached);
  ASSERT_GE(scripted.commands.size(), 1u);
  EXPECT_EQ(PAGE_CMD_CLICK, scripted.commands[0]);
  delete attached;
  area->detector = 3;
  EXPECT_EQ(nullptr, PageReader::attach(area, 0, &cursors));
}

TEST_F(PageReaderTest, AnotherWindowClassFailsTheCheckForTheRestOfTheRun) {
  HWND other = CreateWindowExW(0, u"Internet Explorer_Server", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  EXPECT_TRUE(is_page_window(other));
  DestroyWindow(other);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"PlainView";
  RegisterClassW(&wc);
  HWND plain = CreateWindowExW(0, u"PlainView", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(is_page_window(plain));
  Area* area = page_area();
  area->window = plain;
  built.situation->focus_window = plain;
  EXPECT_EQ(nullptr, PageReader::create(area, built.situation, nullptr));
  EXPECT_EQ(0, page_reader_state.page_window_check);
  area->window = view;
  built.situation->focus_window = view;
  EXPECT_EQ(nullptr, PageReader::create(area, built.situation, nullptr));
  DestroyWindow(plain);
}

}  // namespace
}  // namespace page_reader_test

namespace page_reader_test {
namespace {

TEST_F(PageReaderMoves, FocusInformationIsTheTextLineOrTheControl) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  const RECT box = {30, 70, 40, 80};
  scripted.elements = {
      element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}, {PAGE_CMD_VALUE_TEXT, text(u"hello")},
                                        {PAGE_CMD_CARET_POSITION, word(3)}}),
      element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"checkbox")}, {PAGE_CMD_VALUE_TEXT, text(u"1")},
                                        {PAGE_CMD_RECT, rect(box)}}),
  };
  PageReader* reader = make_reader();
  FocusInfo info;
  reader->get_focus_info(&info, 0);
  EXPECT_EQ(FOCUS_KIND_TEXT, info.focus_kind);
  EXPECT_EQ(reader->object_area, info.line_start);
  ASSERT_NE(nullptr, info.text_runs);
  EXPECT_EQ(2, info.segment_index);  // the caret, for a reader made by create
  EXPECT_EQ(2, info.caret_index);
  // A caret after the last character stands past it, where the next typed character goes.
  scripted.elements[0][PAGE_CMD_CARET_POSITION] = word(6);
  rebuild(reader);
  FocusInfo at_end;
  reader->get_focus_info(&at_end, 0);
  EXPECT_EQ(5, at_end.segment_index);
  EXPECT_EQ(5, at_end.caret_index);
  scripted.cursor = 1;
  rebuild(reader);
  FocusInfo control;
  reader->get_focus_info(&control, 0);
  EXPECT_EQ(FOCUS_KIND_CONTROL, control.focus_kind);
  EXPECT_EQ(reader->element_area, control.control_area);
  EXPECT_EQ(CHECKBOX, control.control_area->type);
  EXPECT_EQ(box.left, control.loc.rectangle.left);
  EXPECT_EQ(box.bottom, control.loc.rectangle.bottom);
  EXPECT_EQ(nullptr, control.text_runs);
  EXPECT_EQ(reader->element_area, reader->Determine_Control());
  // A kept reader that drops its model answers with its own area, never a released one.
  reader->release_model();
  EXPECT_EQ(reader->area, reader->Determine_Control());
  FocusInfo released;
  reader->get_focus_info(&released, 0);
  EXPECT_EQ(FOCUS_KIND_TEXT, released.focus_kind);
  EXPECT_EQ(nullptr, released.control_area);
  delete reader;
}

// The text of runs, as characters of ASCII.
std::string runs_text(const TextRuns* runs) {
  std::string text;
  for (long i = 0; runs != nullptr && i < runs->line_char_count; ++i) {
    DWORD code = runs->code_at(i);
    text += code < 0x80 ? static_cast<char>(code) : '?';
  }
  return text;
}

// A reading left takes the server's cursor to the element of the reached copy, which the reading
// had moved past as it queued the elements after it: back from where the cursor is, or on; an
// index the page does not hold leaves the cursor where it was. A copy stands for the element of
// the reader it was made from.
TEST_F(PageReaderMoves, ALeftReadingTakesTheServersCursorToTheReachedElement) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  const char16_t* texts[] = {u"One", u"Two", u"Three", u"Four", u"Five"};
  for (DWORD at = 0; at < 5; ++at)
    scripted.elements.push_back(
        element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(texts[at])}, {PAGE_CMD_INDEX, word(10 + 2 * at)}}));
  PageReader* reader = make_reader();
  scripted.cursor = 1;
  rebuild(reader);
  ASSERT_EQ(12u, reader->element_index);
  auto* reached = static_cast<PageReader*>(reader->create_copy(reader->area, reader->creation, nullptr));
  ASSERT_NE(nullptr, reached);
  EXPECT_EQ(12u, reached->element_index);
  for (int queued = 0; queued < 3; ++queued) EXPECT_EQ(2, reader->navigate(nullptr, 2));
  ASSERT_EQ(4u, scripted.cursor);
  struct Case {
    const char* what;
    size_t from;
    DWORD reached_index;
    size_t cursor_after;
  } const cases[] = {
      {"back to the reached element", 4, 12, 1},
      {"on to it", 0, 12, 1},
      {"already there", 1, 12, 1},
      {"an index the page does not hold", 3, 11, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted.cursor = c.from;
    reached->element_index = c.reached_index;
    reader->take_line_of(reached);
    EXPECT_EQ(c.cursor_after, scripted.cursor);
  }
  EXPECT_EQ(12u, reader->element_index);
  delete reached;
  delete reader;
}

// Reading on reads the runs of every element as a move says it: a link that begins a list item
// by its text, a button by its caption, a check box and a select box by their labels, a button
// that shows no text by none (its kind is said); a move by the reading cursor keeps the
// control's focus without runs.
TEST_F(PageReaderMoves, ReadingOnTakesTheRunsOfEveryElementAControlsToo) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.elements = {
      element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"The club")}, {PAGE_CMD_LIST_COUNT, word(3)},
                                    {PAGE_CMD_IN_LINK, word(1)}}),
      element(PAGE_ELEMENT, TAG_BUTTON, {{PAGE_CMD_ELEMENT_TEXT, text(u"Dismiss")}}),
      element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"checkbox")}, {PAGE_CMD_VALUE_TEXT, text(u"1")},
                                        {PAGE_CMD_ELEMENT_TEXT, text(u"Keep me signed in")}}),
      element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"Red")}, {PAGE_CMD_OPTION_COUNT, word(2)},
                                         {PAGE_CMD_ELEMENT_TEXT, text(u"Colour")}}),
      element(PAGE_ELEMENT, TAG_BUTTON, {}),
  };
  struct Case {
    const char* what;
    int cursor;
    const char* read;
  } const cases[] = {
      {"a link that begins a list item", 0, "The club"},
      {"a button's caption", 1, "Dismiss"},
      {"a check box's label", 2, "Keep me signed in"},
      {"a select box's label", 3, "Colour"},
      {"a button without text", 4, ""},
  };
  PageReader* reader = make_reader();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted.cursor = c.cursor;
    reader->creation &= ~VC_READING;
    rebuild(reader);
    FocusInfo moved;
    reader->get_focus_info(&moved, 0);
    if (c.cursor != 3) EXPECT_EQ(nullptr, moved.text_runs) << "a move keeps the control's focus";
    reader->creation |= VC_READING;
    FocusInfo read;
    reader->get_focus_info(&read, 0);
    ASSERT_NE(nullptr, read.text_runs);
    EXPECT_EQ(c.read, runs_text(read.text_runs));
    EXPECT_EQ(moved.focus_kind, read.focus_kind);
  }
  reader->creation &= ~VC_READING;
  delete reader;
}

// A select box's chosen option is read as text, and the box is its control, so that interaction
// with the control reaches it; its Left and Right are the box's own at any option, and another
// move leaves it.
TEST_F(PageReaderMoves, ASelectBoxIsTheControlOfItsOptionsText) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.page[PAGE_CMD_LEAVE_FIELD] = word(1);
  scripted.elements = {element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"Evening")},
                                                          {PAGE_CMD_OPTION_COUNT, word(3)}}),
                       element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Evening news")}})};
  PageReader* reader = make_reader();
  FocusInfo info;
  reader->get_focus_info(&info, 0);
  EXPECT_EQ(FOCUS_KIND_TEXT, info.focus_kind);
  ASSERT_NE(nullptr, info.text_runs);
  EXPECT_EQ(reader->object_area, info.line_start);
  ASSERT_NE(nullptr, info.control_area);
  EXPECT_EQ(reader->element_area, info.control_area);
  EXPECT_EQ(ITEM, info.control_area->type);
  EXPECT_EQ(LISTBOX, info.control_area->parent_area()->type);
  struct Case {
    const char* name;
    DWORD code;
    int result;
    bool leaves;
  } cases[] = {
      {"right is the box's own", 4, 1, false},
      {"left is the box's own", 5, 1, false},
      {"down leaves the box", 2, 0, true},
      {"another code leaves the box", 10, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.commands.clear();
    EXPECT_EQ(c.result, reader->move_in_control(nullptr, c.code));
    bool left = std::find(scripted.commands.begin(), scripted.commands.end(), PAGE_CMD_LEAVE_FIELD) !=
                scripted.commands.end();
    EXPECT_EQ(c.leaves, left);
  }
  // A plain text has no control.
  scripted.cursor = 1;
  rebuild(reader);
  FocusInfo plain;
  reader->get_focus_info(&plain, 0);
  EXPECT_EQ(FOCUS_KIND_TEXT, plain.focus_kind);
  EXPECT_EQ(nullptr, plain.control_area);
  delete reader;
}

// Keys the browser took: Back shows another page, so outside a text field the focus
// announcement reads what changed (movement code 13: a new text whole) instead of taking Back
// for a deletion; Left and Right on a select box choose another option, read the same way. In a
// field, with a modifier and for other keys the keys keep their own codes. The element is the
// server's, with a model or without.
TEST_F(PageReaderMoves, BackOutsideATextFieldAndASelectBoxsArrowsAreReadByWhatChanged) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.elements = {
      element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Rain")}}),
      element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Weather")}, {PAGE_CMD_IN_LINK, word(1)}}),
      element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}, {PAGE_CMD_VALUE_TEXT, text(u"ab")}}),
      element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")}, {PAGE_CMD_VALUE_TEXT, text(u"ab")}}),
      element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"Evening")}}),
  };
  PageReader* reader = make_reader();
  constexpr unsigned long ESCAPE = 0x01, LEFT_KEY = 0xCB, RIGHT_KEY = 0xCD, BACKSPACE = 0x0E;
  constexpr unsigned long CTRL = 1ul << 16;
  struct Case {
    const char* name;
    size_t element;
    unsigned long key;
    DWORD code;
  } cases[] = {
      {"back on a text", 0, ESCAPE, 13},
      {"back on a link", 1, ESCAPE, 13},
      {"back on a select box", 4, ESCAPE, 13},
      {"back in a text field deletes", 2, ESCAPE, 0},
      {"back in a text area deletes", 3, ESCAPE, 0},
      {"back with a modifier", 0, ESCAPE | CTRL, 0},
      {"right on a select box", 4, RIGHT_KEY, 13},
      {"left on a select box", 4, LEFT_KEY, 13},
      {"right with a modifier on a select box", 4, RIGHT_KEY | CTRL, 0},
      {"right on a text", 0, RIGHT_KEY, 0},
      {"left in a text field", 2, LEFT_KEY, 0},
      {"backspace on a text", 0, BACKSPACE, 0},
  };
  for (bool with_model : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (with_model ? "" : ", no model"));
      scripted.cursor = c.element;
      if (with_model)
        rebuild(reader);
      else
        reader->release_model();
      EXPECT_EQ(c.code, reader->get_action_key(c.key));
    }
  }
  delete reader;
}

TEST_F(PageReaderMoves, MovesInsideAFieldLeaveItAtItsEdges) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Page");
  scripted.page[PAGE_CMD_LEAVE_FIELD] = word(1);
  scripted.elements = {
      element(PAGE_ELEMENT, TAG_INPUT, {{PAGE_CMD_INPUT_TYPE, text(u"text")}, {PAGE_CMD_VALUE_TEXT, text(u"ab")},
                                        {PAGE_CMD_CARET_POSITION, word(3)}}),
      element(PAGE_ELEMENT, TAG_TEXTAREA, {{PAGE_CMD_INPUT_TYPE, text(u"textarea")},
                                           {PAGE_CMD_VALUE_TEXT, text(u"one")},
                                           {PAGE_CMD_CARET_ON_LAST_LINE, word(1)},
                                           {PAGE_CMD_CARET_ON_FIRST_LINE, word(1)}}),
  };
  PageReader* reader = make_reader();
  ASSERT_EQ(2u, reader->caret_position);
  ASSERT_EQ(2u, reader->text_length);
  struct Case {
    const char* name;
    size_t element;
    DWORD code;
    int result;
    bool leaves;
  } cases[] = {
      {"right at the end of the text is done", 0, 4, 1, false},
      {"down in a one-line field leaves it", 0, 2, 0, true},
      {"up on the first line of a text area leaves it", 1, 3, 0, true},
      {"down on the last line of a text area leaves it", 1, 2, 0, true},
      {"another code leaves the field", 0, 10, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.cursor = c.element;
    scripted.commands.clear();
    EXPECT_EQ(c.result, reader->move_in_control(nullptr, c.code));
    bool left = std::find(scripted.commands.begin(), scripted.commands.end(), PAGE_CMD_LEAVE_FIELD) !=
                scripted.commands.end();
    EXPECT_EQ(c.leaves, left);
  }
  delete reader;
}

TEST_F(PageReaderTest, ConnectingInstallsFactoryRowNineAndTheFindDialogLinks) {
  Area* area = page_area();
  EXPECT_EQ(nullptr, create_control_reader(area, built.situation, nullptr));
  connect_page_reader_row();
  set_filled_links(navigation_links(), set_navigation_links, {fill_page_reader_links});
  set_filled_links(focus_change_links(), set_focus_change_links, {fill_page_reader_links});
  ControlReader* made = create_control_reader(area, built.situation, nullptr);
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(PAGE_READER_COMPARE_TYPE, made->CompareType());
  delete made;
  page_reader_state.find_dialog = view;
  EXPECT_EQ(view, focus_change_links().page_search_dialog());
  EXPECT_EQ(1, navigation_links().page_search_dialog_open());
  navigation_links().forget_page_search_dialog();
  EXPECT_EQ(0, navigation_links().page_search_dialog_open());
  set_reader_factory_entry(PAGE_READER_KIND, nullptr);
  set_navigation_links(nullptr);
  set_focus_change_links(nullptr);
  EXPECT_EQ(nullptr, create_control_reader(area, built.situation, nullptr));
}

// ---- The page's first text ----

// A page that begins with an empty anchor, a separator and a link of blanks only with no
// address: the first element that has text is the fourth.
void page_with_silent_start() {
  scripted.page[PAGE_CMD_TITLE] = text(u"Daily News");
  scripted.page[PAGE_CMD_STATUS] = word(4);
  scripted.elements = {
      element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_INDEX, word(0)}}),
      element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u" | \u00bb \u2022 [")}, {PAGE_CMD_INDEX, word(1)}}),
      element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"   ")}, {PAGE_CMD_INDEX, word(2)}}),
      element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Rain is expected.")}, {PAGE_CMD_INDEX, word(3)}}),
      element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Second")}, {PAGE_CMD_INDEX, word(4)}}),
  };
}

// The page's first text found from the server's cursor passes over elements with nothing to say
// (no text, separators only) and leaves the cursor where it was; a separator with a letter or a
// digit beside it is text.
TEST_F(PageReaderTest, ThePagesFirstTextPassesOverSilentElementsAndSeparators) {
  page_with_silent_start();
  PageReader* reader = make_reader();
  scripted.cursor = 0;
  DWORD index = PAGE_NO_ELEMENT;
  WCHAR* first = first_text(&index);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(first), u"Rain is expected.");
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(scripted.cursor, 0u);
  qvl_delete(first);

  scripted.elements[1][PAGE_CMD_ELEMENT_TEXT] = text(u"| 2 |");
  first = first_text(&index);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(first), u"| 2 |");
  qvl_delete(first);
  delete reader;
}

// Opened with its title still to say, the reader's first model is the page's first element that
// has text, where the server's cursor then stays (the reading cursor starts there and Down goes
// on after it); once the title is said, a model is built where the cursor is.
TEST_F(PageReaderTest, TheFirstModelAfterTheTitleIsThePagesFirstText) {
  page_with_silent_start();
  PageReader* reader = make_reader();
  EXPECT_EQ(scripted.cursor, 3u);
  EXPECT_EQ(reader->element_index, 3u);
  EXPECT_EQ(text_of(reader->model_element()), u"Rain is expected.");
  UString utterance;
  EXPECT_EQ(reader->announce_position(&utterance, nullptr), 0u);
  EXPECT_FALSE(page_reader_state.title_pending);
  EXPECT_EQ(reader->navigate(nullptr, 2), 2);
  EXPECT_EQ(scripted.cursor, 4u);
  scripted.cursor = 0;
  rebuild(reader);
  EXPECT_EQ(reader->element_index, 0u) << "no title pending: the model is where the cursor is";
  EXPECT_EQ(scripted.cursor, 0u);
  page_reader_state.title_pending = true;
  rebuild(reader);
  EXPECT_EQ(scripted.cursor, 0u) << "the first text is looked for once only";
  delete reader;

  // A page of nothing to say: the cursor stays where it was.
  for (Answers& element : scripted.elements) element.erase(PAGE_CMD_ELEMENT_TEXT);
  page_reader_state.registered_view = nullptr;
  page_reader_state.announced_view = nullptr;
  scripted.cursor = 0;
  reader = make_reader();
  EXPECT_TRUE(page_reader_state.title_pending);
  EXPECT_EQ(scripted.cursor, 0u);
  delete reader;
}

// A reading cursor attached to the page clicks it (the server puts its cursor on the page's first
// plain text) and then starts on the first element from there that has text.
TEST_F(PageReaderTest, AReadingCursorStartsOnAnElementThatHasText) {
  page_with_silent_start();
  scripted.page[PAGE_CMD_CLICK] = rect({0, 0, 10, 10});
  ControlReader* cursor = PageReader::attach(page_area(), 0, &cursors);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(scripted.cursor, 3u);
  auto click = std::find(scripted.commands.begin(), scripted.commands.end(), static_cast<DWORD>(PAGE_CMD_CLICK));
  auto move = std::find(scripted.commands.begin(), scripted.commands.end(), static_cast<DWORD>(PAGE_CMD_NEXT));
  EXPECT_TRUE(click < move) << "the click comes first";
  delete cursor;
}

// A title's underscores stand for spaces: the title is said whole, word by word.
TEST_F(PageReaderTest, ATitlesUnderscoresAreSaidAsSpaces) {
  scripted.page[PAGE_CMD_TITLE] = text(u"Daily_News__Front_2026");
  PageReader* reader = make_reader();
  WCHAR* title = nullptr;
  ASSERT_TRUE(page_request_title(&title));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::u16string(title), u"Daily News  Front 2026");
  qvl_delete(title);
  scripted.page.erase(PAGE_CMD_TITLE);
  title = nullptr;
  EXPECT_FALSE(page_request_title(&title));
  EXPECT_EQ(title, nullptr);
  delete reader;
}

}  // namespace
}  // namespace page_reader_test
