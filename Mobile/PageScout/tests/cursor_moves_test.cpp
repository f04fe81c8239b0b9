// The moves on one page of each flavour: (cursor, command) against the cursor afterwards, find
// text, the mark, and the click with the pointer events it sends.
#include <host/input_log.h>

#include "cursor_moves.h"
#include "element_lookups.h"
#include "page_command_fixture.h"
#include "page_lock.h"
#include "reader_contract.h"

using host::HtmlFlavour;
using page_test::PageCommandTest;
using page_test::REFUSED;

namespace {

constexpr char MSHTML_PAGE[] =
    "<body><p>intro</p>"
    "<h2><a href=\"/a.htm\">Linked heading</a></h2><h1>Plain heading</h1>"
    "<p><a href=\"x.htm\">one</a> | <a href=\"y.htm\">two</a></p>"
    "<p>ordinary</p><p>|</p><p>more</p>"
    "<form><input type=\"text\"><input type=\"checkbox\"><input type=\"submit\" value=\"Go\"></form>"
    "<ul><li>u1</li><li>u2</li><li>u3</li></ul>"
    "<p>between</p>"
    "<table><tr><td>c1</td><td>c2</td></tr></table>"
    "<p>last</p></body>";

class CursorMoves : public PageCommandTest {
 protected:
  void SetUp() override {
    PageCommandTest::SetUp();
    pageMark = 0;  // as at load
    host::take_pointer_log();
  }
};

struct MoveCase {
  const char* at;  // the record's text, or "#position"
  DWORD command;
  std::string cursor;  // "text@position" afterwards
};

TEST_F(CursorMoves, ScansStopAtTheirKindOrReturnToTheirStart) {
  load(MSHTML_PAGE, HtmlFlavour::mshtml);
  MoveCase cases[] = {
      {"intro", PAGE_CMD_NEXT_EDIT, "@8"},
      {"last", PAGE_CMD_PREVIOUS_EDIT, "@8"},
      {"#8", PAGE_CMD_NEXT_EDIT, "@8"},  // none after it: back at the start
      // A link under an H2, then an H1 text; nothing after.
      {"intro", PAGE_CMD_NEXT_HEADING, "Linked heading@1"},
      {"Linked heading", PAGE_CMD_NEXT_HEADING, "Plain heading@2"},
      {"Plain heading", PAGE_CMD_NEXT_HEADING, "Plain heading@2"},
      {"last", PAGE_CMD_PREVIOUS_HEADING, "Plain heading@2"},
      // Links and buttons.
      {"intro", PAGE_CMD_NEXT_BUTTON, "Linked heading@1"},
      {"two", PAGE_CMD_NEXT_BUTTON, "Go@10"},  // the submit button, labelled by its value
      {"#10", PAGE_CMD_PREVIOUS_BUTTON, "two@4"},
      {"intro", PAGE_CMD_NEXT_CHOICE, "@9"},
      {"last", PAGE_CMD_PREVIOUS_CHOICE, "@9"},
      // Plain content: links are passed over; the "|" between two links gives no record, one
      // after a text is kept.
      {"one", PAGE_CMD_NEXT_PLAIN, "ordinary@5"},
      {"ordinary", PAGE_CMD_NEXT_PLAIN, "|@6"},
      {"more", PAGE_CMD_PREVIOUS_PLAIN, "|@6"},
      {"ordinary", PAGE_CMD_PREVIOUS_PLAIN, "Plain heading@2"},
      {"more", PAGE_CMD_NEXT_PLAIN, "@8"},
      // Lists and tables.
      {"intro", PAGE_CMD_NEXT_LIST_OR_TABLE, "u1@11"},
      {"u2", PAGE_CMD_NEXT_LIST_OR_TABLE, "c1@15"},
      {"c1", PAGE_CMD_NEXT_LIST_OR_TABLE, "c1@15"},
      {"u3", PAGE_CMD_PREVIOUS_LIST_OR_TABLE, "u1@11"},
      {"c2", PAGE_CMD_PREVIOUS_LIST_OR_TABLE, "c1@15"},
      {"c1", PAGE_CMD_PREVIOUS_LIST_OR_TABLE, "u1@11"},
      {"last", PAGE_CMD_PREVIOUS_LIST_OR_TABLE, "c1@15"},
      {"u1", PAGE_CMD_PREVIOUS_LIST_OR_TABLE, "u1@11"},  // no list before it
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " / command " + std::to_string(c.command));
    go_to(c.at);
    EXPECT_EQ("", words(c.command));
    EXPECT_EQ(c.cursor, cursor());
  }
}

// Made from a news page: an image link, a heading in a link, a link in pieces of markup, a
// select box with options and a caption. The scans reach each of them as one record, and the
// select box answers its queries.
TEST_F(CursorMoves, ImageLinksHeadingsInLinksAndSelectBoxesAreReachedWhole) {
  load("<body><p>intro</p><a href=\"/\"><img src=\"logo.png\" alt=\"Front page\"></a>"
       "<a href=\"s.htm\"><h2>Story <b>title</b></h2></a><p>text</p>"
       "<a href=\"m.htm\"><span>mozilla</span><span>.org</span></a>"
       "<form><select name=\"s\"><option>One</option><option selected>Two</option><option>Three</option></select>"
       "</form><table><caption>Times</caption><tr><td>c1</td></tr></table></body>",
       HtmlFlavour::mshtml);
  MoveCase cases[] = {
      {"intro", PAGE_CMD_NEXT_BUTTON, "Front page@1"},
      {"Front page", PAGE_CMD_NEXT_BUTTON, "Story title@2"},
      {"text", PAGE_CMD_NEXT_BUTTON, "mozilla.org@4"},
      {"intro", PAGE_CMD_NEXT_HEADING, "Story title@2"},
      {"mozilla.org", PAGE_CMD_PREVIOUS_HEADING, "Story title@2"},
      {"intro", PAGE_CMD_NEXT_CHOICE, "@5"},  // the select box, its record without a label
      {"#5", PAGE_CMD_NEXT, "Times@6"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " / command " + std::to_string(c.command));
    go_to(c.at);
    EXPECT_EQ("", words(c.command));
    EXPECT_EQ(c.cursor, cursor());
  }
  go_to("#5");
  EXPECT_EQ("71", words(PAGE_CMD_TAG_ID));
  EXPECT_EQ("Two", text(PAGE_CMD_VALUE_TEXT));
  EXPECT_EQ("3", words(PAGE_CMD_OPTION_COUNT));
  go_to("Front page");
  EXPECT_EQ("Front page", text(PAGE_CMD_ELEMENT_TEXT));
  EXPECT_EQ("1", words(PAGE_CMD_IN_LINK));
}

TEST_F(CursorMoves, StepsFailAtTheEndsAndWithoutADocument) {
  EXPECT_EQ(REFUSED, words(PAGE_CMD_FIRST));
  EXPECT_EQ(REFUSED, words(PAGE_CMD_NEXT));
  EXPECT_EQ("", words(PAGE_CMD_NEXT_EDIT)) << "a scan without a record moves nothing and answers";
  EXPECT_EQ("", words(PAGE_CMD_RETURN_TO_MARK));
  EXPECT_EQ("<none>", cursor());
  load(MSHTML_PAGE, HtmlFlavour::mshtml);
  MoveCase cases[] = {
      {"u2", PAGE_CMD_FIRST, "intro@0"}, {"u2", PAGE_CMD_LAST, "last@17"},  {"u2", PAGE_CMD_NEXT, "u3@13"},
      {"u2", PAGE_CMD_PREVIOUS, "u1@11"}, {"last", PAGE_CMD_NEXT, REFUSED}, {"intro", PAGE_CMD_PREVIOUS, REFUSED},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " / command " + std::to_string(c.command));
    go_to(c.at);
    std::string before = cursor();
    std::string reply = words(c.command);
    if (c.cursor == REFUSED) {
      EXPECT_EQ(REFUSED, reply);
      EXPECT_EQ(before, cursor());
    } else {
      EXPECT_EQ("", reply);
      EXPECT_EQ(c.cursor, cursor());
    }
  }
}

TEST_F(CursorMoves, TheCompactFlavourRefusesTheStructureScans) {
  load("<body><p>Intro</p><form><input type=\"text\"></form><p>words here</p><p>end</p></body>", HtmlFlavour::compact);
  go_to("Intro");
  for (DWORD code = PAGE_CMD_NEXT_HEADING; code <= PAGE_CMD_PREVIOUS_PLAIN; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(REFUSED, words(code));
    EXPECT_EQ("Intro@0", cursor());
  }
  EXPECT_EQ("", words(PAGE_CMD_NEXT_EDIT));
  EXPECT_EQ("@1", cursor());
  EXPECT_EQ("", words(PAGE_CMD_PREVIOUS_EDIT));
  EXPECT_EQ("@1", cursor());
  // Find passes over element records outside links: the P leaves of this flavour.
  EXPECT_EQ("0", words(PAGE_CMD_FIND_TEXT, u"words"));
  EXPECT_EQ("@1", cursor());
}

TEST_F(CursorMoves, FindSearchesForwardFromTheNextRecordIgnoringCase) {
  std::string long_text = "The quick brown fox jumps over the lazy dog and then rests a while";
  load("<body><p>intro</p><img src=\"a.gif\" alt=\"hidden\"><a href=\"x.htm\">Linked Words</a>"
       "<h1>Plain Heading</h1><p>" + long_text + "</p><p>last</p></body>",
       HtmlFlavour::mshtml);
  struct Case {
    const char* at;
    std::u16string search;
    std::string found;
    std::string cursor;
  } cases[] = {
      {"intro", u"plain heading", "1", "Plain Heading@3"},
      {"intro", u"words", "1", "Linked Words@2"},  // a link's element record counts
      {"intro", u"hidden", "0", "intro@0"},        // an image's alt does not
      {"Plain Heading", u"plain heading", "0", "Plain Heading@3"},  // from the next record, no wrap
      {"last", u"intro", "0", "last@5"},
      // 60 characters: the first 49 are searched for.
      {"intro", u"the quick brown fox jumps over the lazy dog and t" + std::u16string(u"XXXXXXXXXXX"), "1",
       long_text + "@4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " / " + page_test::narrow(c.search));
    go_to(c.at);
    EXPECT_EQ(c.found, words(PAGE_CMD_FIND_TEXT, c.search));
    EXPECT_EQ(c.cursor, cursor());
  }
}

TEST_F(CursorMoves, TheMarkIsRememberedAndReturnedTo) {
  load(MSHTML_PAGE, HtmlFlavour::mshtml);
  go_to("last");
  EXPECT_EQ("", words(PAGE_CMD_RETURN_TO_MARK));
  EXPECT_EQ("intro@0", cursor()) << "before any mark: the first record";
  go_to("two");
  EXPECT_EQ("", words(PAGE_CMD_MARK));
  go_to("last");
  EXPECT_EQ("", words(PAGE_CMD_RETURN_TO_MARK));
  EXPECT_EQ("two@4", cursor());
  go_to("last");
  EXPECT_EQ("", words(PAGE_CMD_MARK));
  load("<body><p>short</p><p>page</p></body>", HtmlFlavour::mshtml);
  EXPECT_EQ("", words(PAGE_CMD_RETURN_TO_MARK));
  EXPECT_EQ("page@1", cursor()) << "a mark beyond the list: the last record";
}

// The current rectangle of the record with the text, in view client coordinates.
RECT rect_of(PageModel& model, DocumentState& state, const std::string& text) {
  PageLockHold hold;
  for (const auto& record : model.elements())
    if (page_test::narrow(record->text) == text) {
      std::optional<RECT> box = bounding_rect_now(record->htmlElement2.get());
      if (box) return *box;
    }
  ADD_FAILURE() << "no record \"" << text << "\"";
  (void)state;
  return RECT{};
}

// The click goes to the first text outside a link, at a point of it that no link covers, away
// from its edges; the reply is the text's rectangle on the screen.
TEST_F(CursorMoves, TheClickGoesToAPointOfTheFirstTextOutsideALinkThatNoLinkCovers) {
  struct Case {
    const char* name;
    const char* html;
    std::string text;  // the first text outside a link
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {"a paragraph after a link", "<body><a href=\"x.htm\">go <b>now</b></a><p>Click me</p><p>later</p></body>",
       "Click me", {"go now"}},
      {"the paragraph's text after a link of its own, in its rectangle's top-left corner",
       "<body><p><a href=\"x.htm\">Home</a> Click me</p><p>later</p></body>", "Click me", {"Home"}},
      {"a text in a cell beside an image link",
       "<body><table><tr><td><a href=\"y.htm\"><img src=\"l.png\" alt=\"Logo\" width=\"60\" height=\"40\"></a> "
       "Welcome</td></tr></table><p>later</p></body>",
       "Welcome", {"Logo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.html, HtmlFlavour::mshtml);
    go_to("later");
    host::take_pointer_log();
    std::string reply = words(PAGE_CMD_CLICK);
    EXPECT_EQ(c.text, cursor().substr(0, cursor().find('@')));
    RECT text = rect_of(model, state, c.text);
    EXPECT_EQ(std::to_string(text.left) + " " + std::to_string(text.top + state.windowTop) + " " +
                  std::to_string(text.right) + " " + std::to_string(text.bottom + state.windowTop),
              reply);
    std::vector<host::PointerLogEntry> sent = host::take_pointer_log();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, sent[0].flags);
    EXPECT_EQ(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP, sent[1].flags);
    EXPECT_EQ(sent[0].point.x, sent[1].point.x);
    EXPECT_EQ(sent[0].point.y, sent[1].point.y);
    POINT at{sent[0].point.x, sent[0].point.y - state.windowTop};
    EXPECT_GE(at.x, text.left + 1);
    EXPECT_LT(at.x, text.right - 1);
    EXPECT_GE(at.y, text.top + 1);
    EXPECT_LT(at.y, text.bottom - 1);
    for (const std::string& link : c.links) {
      RECT box = rect_of(model, state, link);
      InflateRect(&box, 1, 1);
      EXPECT_FALSE(PtInRect(&box, at)) << "the click lands on the link " << link;
    }
    for (const auto& event : sent) {
      EXPECT_EQ(READER_POINTER_MARKER, event.extra_information);
      EXPECT_EQ(browser, event.window);
    }
  }
}

// A first text below the view gets no click: there the click would press what lies below the
// page. The cursor still goes to it.
TEST_F(CursorMoves, AFirstTextBelowTheViewGetsNoClick) {
  std::string below = "<body><div style=\"height:2000px\"><img src=\"tall.png\" width=\"10\" height=\"2000\"></div>"
                      "<p>Far below</p></body>";
  load(below, HtmlFlavour::mshtml);
  host::take_pointer_log();
  EXPECT_NE(REFUSED, words(PAGE_CMD_CLICK));
  EXPECT_EQ("Far below", cursor().substr(0, cursor().find('@')));
  EXPECT_TRUE(host::take_pointer_log().empty());
}

TEST_F(CursorMoves, AClickWithoutAPlainTextSendsNothing) {
  load("<body><a href=\"x.htm\">go <b>now</b></a><a href=\"y.htm\">again</a></body>", HtmlFlavour::mshtml);
  go_to("again");
  EXPECT_EQ(REFUSED, words(PAGE_CMD_CLICK));
  EXPECT_EQ("again@1", cursor());
  EXPECT_TRUE(host::take_pointer_log().empty());
  // The compact flavour clicks a text record's window, which it has not.
  load("<body><p>Intro <b>x</b></p></body>", HtmlFlavour::compact);
  EXPECT_EQ(REFUSED, words(PAGE_CMD_CLICK));
  EXPECT_TRUE(host::take_pointer_log().empty());
}

}  // namespace
