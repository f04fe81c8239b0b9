// Scrolling, leaving fields and reading the caret through the page channel, on a test browser
// showing the host's documents: the replies the reader gets, the pointer events sent, and the
// view the document state keeps.
#include <host/html_page_view.h>
#include <host/html_switches.h>
#include <host/input_log.h>
#include <string.h>

#include "browser_page_fixture.h"
#include "field_handlers.h"

using host::HtmlFlavour;

#include "browser_page_fixture.h"

using page_test::BrowserPageTest;
using page_test::click_at;
using page_test::CLIENT_ID;
using page_test::REFUSED;
using page_test::up_at;

namespace {

class FieldHandlersTest : public BrowserPageTest {};

std::string paragraphs(int count) {
  std::string html;
  for (int i = 0; i < count; ++i) html += "<p>line " + std::to_string(i) + "</p>";
  return html;
}
std::string long_page(int before, const std::string& tail) { return "<body>" + paragraphs(before) + tail + "</body>"; }

const char three_lines[] = "<body><p>before</p><textarea id=area>abc\ndef\nghi</textarea><p>after</p></body>";

TEST_F(FieldHandlersTest, ScrollingIntoViewPutsTheElementAtTheViewsTopUntilThePageEnds) {
  // A paragraph takes 16 pixels and margins; the target's top is far below the first view.
  load(long_page(20, "<p id=middle>middle</p>" + paragraphs(40)));
  go_to(u"middle");
  RECT rect = documentState->model().current()->rect;
  ASSERT_GT(rect.top, 280);
  EXPECT_EQ(3, answer(PAGE_CMD_SCROLL_INTO_VIEW));
  EXPECT_EQ(rect.top, documentState->viewTop);
  EXPECT_EQ(rect.top + 280, documentState->viewBottom);
  LONG x = 0, y = 0;
  ASSERT_TRUE(host::html_scroll_position(page.get(), &x, &y));
  EXPECT_EQ(rect.top, y);
  // One button up at the element's centre on the screen, below the window's top.
  EXPECT_EQ(up_at((rect.right - rect.left) / 2 + rect.left, (rect.bottom - rect.top) / 2 + 20), pointer_events());

  // Near the page's end the view's top stops at the page's height less the view's.
  load(long_page(40, "<p id=last>last</p>"));
  go_to(u"last");
  EXPECT_EQ(3, answer(PAGE_CMD_SCROLL_INTO_VIEW));
  EXPECT_EQ(documentState->pageHeight - 280, documentState->viewTop);
  ASSERT_TRUE(host::html_scroll_position(page.get(), &x, &y));
  EXPECT_EQ(documentState->viewTop, y);
}

TEST_F(FieldHandlersTest, ScrollingIntoViewFailsInTheCompactFlavourAndWithoutADocumentsWindowAnswersZero) {
  load("<body><p id=text>text</p></body>", HtmlFlavour::compact);
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_SCROLL_INTO_VIEW));
  load("<body><p id=text>text</p></body>");
  host::fail_html_member("IHTMLDocument2", "get_parentWindow");
  EXPECT_EQ(0, answer(PAGE_CMD_SCROLL_INTO_VIEW));
  host::clear_html_member_failures();
  EXPECT_EQ("", pointer_events());
}

// The view after a scroll to (x, y) on pages of several sizes; the view is 240 x 280.
TEST(ViewAfterScroll, StaysWithinThePageAndNeverAboveItsStart) {
  struct Case {
    LONG x, y, page_width, page_height;
    LONG left, top;
  } cases[] = {
      {0, 500, 240, 2000, 0, 500},    // room below: the point goes to the view's top
      {0, 1900, 240, 2000, 0, 1720},  // the page ends: its bottom at the view's bottom
      {0, 100, 240, 200, 0, 0},       // a page shorter than the view keeps the top at 0
      {50, 0, 200, 400, 0, 0},        // a page narrower than the view keeps the left at 0
      {300, 0, 400, 400, 160, 0},     // the page's right edge at the view's
      {-20, -30, 240, 2000, 0, 0},    // never above or left of the page's start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    PageModel model;
    DocumentState state{model};
    state.viewLeft = 0, state.viewTop = 20, state.viewRight = 240, state.viewBottom = 300;
    state.pageWidth = c.page_width, state.pageHeight = c.page_height;
    move_view_after_scroll(state, c.x, c.y);
    EXPECT_EQ((std::vector<LONG>{c.left, c.top, c.left + 240, c.top + 280}),
              (std::vector<LONG>{state.viewLeft, state.viewTop, state.viewRight, state.viewBottom}));
  }
}

TEST_F(FieldHandlersTest, LeavingTheLastFieldClicksThePlainTextBeforeItAndStaysOnTheField) {
  load(long_page(30, "<p id=plain>plain text</p><a href='next.htm'>a link</a><input id=last>"));
  select_in(u"last", 0, 0);
  ASSERT_TRUE(host::html_type_character(page.get(), u'x'));
  go_to(u"last");
  LONG field_sequence = current_sequence();
  ComRef<IHTMLElement> plain = element(u"plain"), last = element(u"last");
  LONG top = 0, left = 0, width = 0, height = 0, field_top = 0, field_left = 0, field_width = 0, field_height = 0;
  plain->get_offsetTop(&top), plain->get_offsetLeft(&left), plain->get_offsetWidth(&width), plain->get_offsetHeight(&height);
  last->get_offsetTop(&field_top), last->get_offsetLeft(&field_left), last->get_offsetWidth(&field_width),
      last->get_offsetHeight(&field_height);
  LONG last_view_top = documentState->pageHeight - 280;
  ASSERT_GT(top, last_view_top);  // both scrolls stop at the page's end

  EXPECT_EQ(0, answer(PAGE_CMD_LEAVE_FIELD));
  EXPECT_EQ(click_at(width / 2 + left, height / 2 - last_view_top + top + 20) + "; " +
                up_at(field_width / 2 + field_left, field_height / 2 - last_view_top + field_top),
            pointer_events());
  EXPECT_EQ(field_sequence, current_sequence());
  EXPECT_EQ(u"x", field_value(u"last"));
}

TEST_F(FieldHandlersTest, LeavingAFieldSkipsALinkAfterItAndClicksPlainText) {
  load("<body><input id=field><a href='next.htm'>a link</a><p id=plain>plain</p>" + paragraphs(40) + "</body>");
  go_to(u"field");
  LONG field_sequence = current_sequence();
  ComRef<IHTMLElement> plain = element(u"plain");
  LONG left = 0, width = 0, height = 0;
  plain->get_offsetLeft(&left), plain->get_offsetWidth(&width), plain->get_offsetHeight(&height);
  EXPECT_EQ(0, answer(PAGE_CMD_LEAVE_FIELD));
  // The scroll put the plain text at the view's top: its centre is half its height below the
  // window's top. The field now lies above the screen, so it gets no release.
  EXPECT_EQ(click_at(width / 2 + left, height / 2 + 20), pointer_events());
  LONG x = 0, y = 0;
  ASSERT_TRUE(host::html_scroll_position(page.get(), &x, &y));
  EXPECT_EQ(documentState->viewTop, y) << "the page stays scrolled to the text until the click lands";
  EXPECT_EQ(field_sequence, current_sequence());
}

TEST_F(FieldHandlersTest, LeavingFailsWhereThereIsNoFieldOrNoPlainTextAndKeepsTheCursor) {
  struct Case {
    const char* page;
    const char16_t* on;
    HtmlFlavour flavour;
  } cases[] = {
      {"<body><p>text</p><input id=box type=checkbox></body>", u"box", HtmlFlavour::mshtml},
      {"<body><p id=text>text</p><input></body>", u"text", HtmlFlavour::mshtml},
      {"<body><a href='x.htm'>link</a><input id=only><a href='y.htm'>other</a></body>", u"only", HtmlFlavour::mshtml},
      {"<body><p>text</p><input id=field></body>", nullptr, HtmlFlavour::compact},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    load(c.page, c.flavour);
    if (c.on != nullptr) go_to(c.on);
    LONG sequence = current_sequence();
    EXPECT_EQ(REFUSED, answer(PAGE_CMD_LEAVE_FIELD));
    EXPECT_EQ(sequence, current_sequence());
    EXPECT_EQ("", pointer_events());
  }
}

TEST_F(FieldHandlersTest, CaretPositionIsTheColumnInATextAreaAndThePositionInATextField) {
  struct Case {
    const char16_t* field;
    LONG start, end;
    LONG column;
  } cases[] = {
      {u"area", 10, 10, 1},  // the start of the third line
      {u"area", 3, 3, 4},    // the end of the first line of three characters
      {u"area", 6, 6, 2},    // after the second line's first character
      {u"area", 0, 0, 1},
      {u"field", 2, 2, 3},   // a text field's own markup starts its value at 1
      {u"field", 0, 0, 1},
      {u"area", 1, 3, REFUSED},   // a selection of two characters
      {u"field", 1, 3, REFUSED},
  };
  load("<body><p>before</p><textarea id=area>abc\ndef\nghi</textarea><input id=field value=hello></body>");
  for (const Case& c : cases) {
    SCOPED_TRACE(page_test::narrow(c.field) + " " + std::to_string(c.start));
    select_in(c.field, c.start, c.end);
    go_to(c.field);
    EXPECT_EQ(c.column, answer(PAGE_CMD_CARET_POSITION));
  }
  documentState->model().inputTypeMode = INPUT_TYPE_INFERRED;
  select_in(u"area", 0, 0);
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_POSITION));
}

// The selection stands in the field that has the focus: another field under the cursor has no
// caret to tell, whether the focus is in a field or nowhere.
TEST_F(FieldHandlersTest, CaretPositionIsRefusedForAFieldWithoutTheFocus) {
  load("<body><input id=first value=one><input id=second value=two><p id=text>text</p></body>");
  select_in(u"first", 2, 2);
  go_to(u"first");
  EXPECT_EQ(3, answer(PAGE_CMD_CARET_POSITION));
  go_to(u"second");
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_POSITION));
  select_in(u"second", 1, 1);
  EXPECT_EQ(2, answer(PAGE_CMD_CARET_POSITION));
  go_to(u"first");
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_POSITION));
  // A press on plain text takes the focus away from every field.
  ComRef<IHTMLElement> text = element(u"text");
  LONG left = 0, top = 0;
  text->get_offsetLeft(&left), text->get_offsetTop(&top);
  ASSERT_FALSE(host::html_press_at(page.get(), left + 2, top + 2));
  go_to(u"second");
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_POSITION));
}

TEST_F(FieldHandlersTest, CaretLineTextIsTheWholeLineWithoutLineBreaks) {
  struct Case {
    const char* value;
    LONG caret;
    const char* line;
  } cases[] = {
      {"abc\ndef\nghi", 6, "def"},  // the middle of the second of three lines
      {"abc\ndef\nghi", 0, "abc"},
      {"abc\ndef\nghi", 13, "ghi"},
      {"abc\n\nghi", 5, ""},        // an empty line
      {"abc\n", 5, ""},             // the end of a text that ends in a line break
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + std::string(" at ") + std::to_string(c.caret));
    load(std::string("<body><textarea id=area>") + c.value + "</textarea></body>");
    select_in(u"area", c.caret, c.caret);
    go_to(u"area");
    EXPECT_EQ(c.line, text_answer(PAGE_CMD_CARET_LINE_TEXT));
  }
  load("<body><input id=field value=one></body>");
  go_to(u"field");
  EXPECT_EQ("<refused>", text_answer(PAGE_CMD_CARET_LINE_TEXT));
}

TEST_F(FieldHandlersTest, FirstAndLastLineFollowTheCaret) {
  struct Case {
    LONG caret;
    LONG first, last;
  } cases[] = {{0, 1, 0}, {3, 1, 0}, {6, 0, 0}, {10, 0, 1}, {13, 0, 1}};
  load(three_lines);
  go_to(u"area");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    select_in(u"area", c.caret, c.caret);
    EXPECT_EQ(c.first, answer(PAGE_CMD_CARET_ON_FIRST_LINE));
    EXPECT_EQ(c.last, answer(PAGE_CMD_CARET_ON_LAST_LINE));
  }
  // A line break typed in front of the caret takes it off the first line.
  load("<body><textarea id=area>abc</textarea></body>");
  go_to(u"area");
  select_in(u"area", 1, 1);
  EXPECT_EQ(1, answer(PAGE_CMD_CARET_ON_FIRST_LINE));
  ASSERT_TRUE(host::html_edit_key(page.get(), VK_RETURN));
  EXPECT_EQ(0, answer(PAGE_CMD_CARET_ON_FIRST_LINE));
  EXPECT_EQ(1, answer(PAGE_CMD_CARET_ON_LAST_LINE));
}

TEST_F(FieldHandlersTest, FirstAndLastLineFailWhileInputTypesAreInferredAndInTheCompactFlavour) {
  load(three_lines);
  go_to(u"area");
  select_in(u"area", 0, 0);
  documentState->model().inputTypeMode = INPUT_TYPE_INFERRED;
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_ON_FIRST_LINE));
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_ON_LAST_LINE));
  load(three_lines, HtmlFlavour::compact);
  for (DWORD command : {PAGE_CMD_CARET_ON_FIRST_LINE, PAGE_CMD_CARET_ON_LAST_LINE, PAGE_CMD_CARET_POSITION,
                        PAGE_CMD_CARET_LINE_TEXT}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(REFUSED, answer(command));
  }
}

TEST_F(FieldHandlersTest, ACaretReadFailsWhenTheEditingServicesFail) {
  load(three_lines);
  go_to(u"area");
  select_in(u"area", 4, 4);
  for (const char* member : {"CreateMarkupPointer", "MovePointersToRange"}) {
    SCOPED_TRACE(member);
    host::fail_html_member("IMarkupServices", member);
    EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_POSITION));
    EXPECT_EQ("<refused>", text_answer(PAGE_CMD_CARET_LINE_TEXT));
    EXPECT_EQ(REFUSED, answer(PAGE_CMD_CARET_ON_LAST_LINE));
    host::clear_html_member_failures();
  }
  EXPECT_EQ(1, answer(PAGE_CMD_CARET_POSITION));
}

}  // namespace
