// The reading cursor asked for where it is taken already (the reader key, then Enter, a second
// time): the user hears "reading cursor" and the element or row it is on, as when it was taken,
// and the cursor keeps its place; the keys that take the cursor on their way to a move (the
// reader key's Right) still say only where they move. On two web pages of data/Web and in the
// contacts list, as a user who took the cursor and presses the key again to hear where he is.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::shown_lines;
using phone_test::SMART_KEYS;
using phone_test::wait_for_browser_closed;

constexpr char READING_CURSOR[] = "reading cursor";

class ReadingCursorAskedAgain : public phone_test::WebStepsOnThePhone {
 protected:
  // The reader key, then Enter: what Enter made the reader say.
  std::vector<std::string> ask_for_the_cursor() {
    EXPECT_EQ(after("key home"), std::vector<std::string>{SMART_KEYS});
    return after("key enter");
  }

  // The page opened and its speech over.
  void open_page(const std::string& address) {
    after("start \\Windows\\browser.exe " + address);
    after("page 10000");
    after("said 10000");
  }
};

TEST_F(ReadingCursorAskedAgain, OnAWebPageItSaysTheCursorAndItsElementAgain) {
  open_page("http://news/");
  EXPECT_EQ(ask_for_the_cursor(), (std::vector<std::string>{READING_CURSOR, "Rain is expected this afternoon."}))
      << "taken";
  EXPECT_EQ(ask_for_the_cursor(), (std::vector<std::string>{READING_CURSOR, "Rain is expected this afternoon."}))
      << "asked for again: where it is";
  play_rows({
      {"key down", Heard::exactly, {"The market opens at nine."}, "the cursor moves on from where it was"},
  });
  EXPECT_EQ(ask_for_the_cursor(), (std::vector<std::string>{READING_CURSOR, "The market opens at nine."}))
      << "asked for again after a move: the element it was moved to";
  play_rows({
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::exactly, {"Weather details", "link"},
       "the next link: the key takes the cursor taken already without a word of it"},
  });
  EXPECT_EQ(ask_for_the_cursor(), (std::vector<std::string>{READING_CURSOR, "Weather details", "link"}))
      << "asked for again on a link: the link with its kind";
  after("key back");
  ASSERT_TRUE(wait_for_browser_closed(3000)) << "Back did not close the browser";
  after("said 10000");

  // Another page, of another kind: the club's, whose first element is a link.
  open_page("http://verein/");
  std::vector<std::string> taken = ask_for_the_cursor();
  ASSERT_GE(taken.size(), 2u) << shown_lines(taken);
  EXPECT_EQ(taken[0], READING_CURSOR) << shown_lines(taken);
  EXPECT_EQ(ask_for_the_cursor(), taken) << "asked for again: as when it was taken";
}

TEST_F(ReadingCursorAskedAgain, InTheContactsListItSaysTheCursorAndItsRowAgain) {
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  const std::vector<std::string> first_row = phone_test::list_row_said("Anna Berger", 1, 10);
  std::vector<std::string> taken{READING_CURSOR};
  taken.insert(taken.end(), first_row.begin(), first_row.end());
  EXPECT_EQ(ask_for_the_cursor(), taken) << "taken";
  EXPECT_EQ(ask_for_the_cursor(), taken) << "asked for again: the row it is on";
}

}  // namespace
