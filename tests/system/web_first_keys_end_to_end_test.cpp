// A web page as a user who has just opened it meets it, on the booted phone with the phone's
// pages of data/Web: the guide's page keys from the first key, with no reading cursor taken
// before (the heading and link moves, the find), the elements list's Enter on a link and on a
// field, the list said after its making with nothing of the page between (with the reading cursor
// taken too), a followed link's new page said by its title and then its first text, and the browser
// brought back from the home screen's row read where the user left it. Each row is one step with
// the words a user must hear.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::browser_frame_class;
using phone_test::Heard;
using phone_test::joined_without_blanks;
using phone_test::PAGE_KEYS;
using phone_test::shown_lines;
using phone_test::SMART_KEYS;
using phone_test::wait_for_browser_closed;

constexpr char end_of_page[] = "end of page";

class WebFirstKeys : public phone_test::WebStepsOnThePhone {
 protected:
  void close_browser() {
    after("key back");
    EXPECT_TRUE(wait_for_browser_closed(3000)) << "Back did not close the browser";
    after("wait 500");
  }
};

// The heading keys (the reader key, Up, then Down or Up) and the link keys (the reader key, then
// Right or Left) move from the page's first text on the first press, as they do once the reading
// cursor is taken: no key is needed before them.
TEST_F(WebFirstKeys, TheHeadingAndLinkKeysMoveFromTheFirstKeyOnAPage) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
       "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::in_order, {"Sign in", "heading"}, "the first key on the page: the next heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::exactly, {"Name", "edit"}, "the next link or control after the heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key left", Heard::exactly, {"Weather details", "link"}, "the previous link or control"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"Sign in", "heading"}, "the next heading from the link"},
  });
  close_browser();
  // A page whose first shown element is a link: the first key leaves it.
  play_rows({
      {"start \\Windows\\browser.exe http://encyclo/", Heard::in_order, {"Jump to content"}, "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::in_order, {"Brno tram network", "heading"}, "the first key on the page: the first heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"Contents", "heading"}, "the next heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key up", Heard::exactly, {"Brno tram network", "heading"}, "the previous heading"},
  });
  close_browser();
  play_rows({
      {"start \\Windows\\browser.exe http://encyclo/", Heard::in_order, {"Jump to content"}, "the page opened again"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::none_of, {"Jump to content", "Browser"},
       "the first key on the page: the next link, not the first one again"},
  });
}

// The reader key, then hash, asks for the text to find from the first key on a page; Enter
// reaches the next element after the reading cursor that holds the typed text, in any case, and
// a text the rest of the page does not hold says that the page ends there, the cursor staying
// where it was.
TEST_F(WebFirstKeys, TheFindSeeksTheTypedTextFromTheElementAfterTheCursor) {
  play_rows({
      {"start \\Windows\\browser.exe http://verein/", Heard::in_order, {"Eastbrook Rowing Club"}, "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key hash", Heard::exactly, {"Find"}, "the first key on the page: the find asks for its text"},
      {"key r", Heard::exactly, {"r"}, "a letter typed into the find"},
      {"key a", Heard::exactly, {"a"}, "a letter typed into the find"},
      {"key c", Heard::exactly, {"c"}, "a letter typed into the find"},
      {"key e", Heard::exactly, {"e"}, "a letter typed into the find"},
      {"key enter", Heard::in_order, {"Head of the river race", "heading"}, "the first element that holds it"},
  });
  std::vector<std::string> lines = after("key down");
  EXPECT_EQ(joined_without_blanks(lines).rfind("Crewsfortherace", 0), 0u)
      << "Down goes on from the element found: " << shown_lines(lines);
  play_rows({
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key hash", Heard::exactly, {"Find", "race"}, "the find again, with the text typed last"},
      {"key enter", Heard::exactly, {"Race rules", "link"},
       "the next element after the cursor that holds it, in another case"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key hash", Heard::exactly, {"Find", "race"}, "the find again"},
      {"key z", Heard::exactly, {"z"}, "a letter typed over the text before"},
      {"key e", Heard::exactly, {"e"}, "a letter"},
      {"key b", Heard::exactly, {"b"}, "a letter"},
      {"key r", Heard::exactly, {"r"}, "a letter"},
      {"key a", Heard::exactly, {"a"}, "a letter"},
      {"key enter", Heard::exactly, {end_of_page}, "a text the page does not hold: the page ends, nothing found"},
  });
  lines = after("key down");
  EXPECT_EQ(joined_without_blanks(lines), "Results2025link") << "the cursor stayed where it was: " << shown_lines(lines);
}

// A page whose first element is a button opens as every page does: the browser's window, the
// page's title once, then the button's text and its kind, the text first as every element says
// it; the window's lines (the page's texts run together, the soft keys' labels) are not read out
// as a dialog's text would be.
TEST_F(WebFirstKeys, APageThatBeginsWithAButtonSaysItsTitleThenItsFirstText) {
  std::vector<std::string> lines = after("start \\Windows\\browser.exe http://faehre/");
  for (const char* step : {"page 10000", "said 10000"}) {
    std::vector<std::string> more = after(step);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  const std::string title = "Fahrplan der F\u00e4hre Nordstrand";
  EXPECT_EQ(lines, (std::vector<std::string>{"Browser", title, "Men\u00fc", "button"}))
      << "the window, the title once, then the button's text before its kind";
  for (const char* screen_line : {"F\u00e4hre Nordstrand", "Fahrplan im Winter", "Back Menu"})
    EXPECT_FALSE(holds(lines, screen_line)) << "a line of the screen read: " << shown_lines(lines);
}

// A page's button says its text before its kind, once, however it is reached: by the link and
// control moves (the reader key, then Left or Right), and by the reading cursor's Up and Down.
TEST_F(WebFirstKeys, APagesButtonSaysItsTextThenItsKindOnceHoweverItIsReached) {
  const std::string menu = "Men\u00fc";
  play_rows({
      {"start \\Windows\\browser.exe http://faehre/", Heard::unchecked, {}, "the page opened on its button"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::in_order, {"Fahrplan", "link"}, "the next link or control after the button"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key left", Heard::exactly, {menu, "button"}, "the previous link or control: the button"},
      {"key down", Heard::exactly, {"F\u00e4hre Nordstrand"}, "the reading cursor's Down: the text after it"},
      {"key up", Heard::exactly, {menu, "button"}, "the reading cursor's Up: the button again"},
      {"key down", Heard::exactly, {"F\u00e4hre Nordstrand"}, "Down again"},
  });
  // The page's last button, reached by the control moves from the page's first element on.
  std::vector<std::string> lines;
  for (int move = 0; move < 15; ++move) {
    after("key home");
    lines = after("key right");
    if (holds(lines, "Fahrplan drucken")) break;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Fahrplan drucken", "button"})) << "the page's last button";
  play_rows({
      {"key down", Heard::exactly, {"Impressum", "link"}, "Down: the link after it"},
      {"key up", Heard::exactly, {"Fahrplan drucken", "button"}, "Up: the button again"},
  });
}

// A link move, a heading move or a find that reaches nothing says that the page ends, and only
// that: the element the cursor stays on is not said again after it, each time the key is
// pressed. The reading cursor asked for again says that it is taken and that element.
TEST_F(WebFirstKeys, AMoveOrFindThatReachesNothingSaysThePageEndsAlone) {
  play_rows({
      {"start \\Windows\\browser.exe http://handbuch/", Heard::in_order, {"Browser"}, "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
  });
  // The next link or control, from the first key on, to the page's last link.
  std::vector<std::string> last, lines;
  for (int move = 0; move < 15; ++move) {
    after("key home");
    lines = after("key right");
    if (holds(lines, end_of_page)) break;
    last = lines;
  }
  EXPECT_EQ(joined_without_blanks(last), "Questionslinkitem") << "the last link: " << shown_lines(last);
  EXPECT_EQ(lines, std::vector<std::string>{end_of_page}) << "past the last link";
  play_rows({
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::exactly, {end_of_page}, "past the last link again"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {end_of_page}, "no heading after the last link"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key hash", Heard::in_order, {"Find"}, "the find asks for its text"},
      {"key q", Heard::exactly, {"q"}, "a letter"},
      {"key j", Heard::exactly, {"j"}, "a letter"},
      {"key x", Heard::exactly, {"x"}, "a letter"},
      {"key enter", Heard::exactly, {end_of_page}, "a text the rest of the page does not hold"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Questions", "link", "item"},
       "the reading cursor asked for: said again, still on the last link as it was reached"},
      {"key down", Heard::in_order, {"the Tramline authors"}, "Down goes on from the last link"},
      {"key down", Heard::exactly, {end_of_page}, "Down past the page's last element"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key hash", Heard::in_order, {"Find"}, "the find asks again"},
      {"key enter", Heard::exactly, {end_of_page}, "the same text sought from the last element"},
      {"key down", Heard::exactly, {end_of_page}, "Down after it: the page ends, its last element not said again"},
  });
}

// The elements list's Enter acts on the chosen element as the page keys' Enter does: a link is
// followed, and the new page says its title, then its first text; a field takes the page's
// focus, is said, and takes what is typed. "next reading cursor" is never said.
TEST_F(WebFirstKeys, TheElementsListsEnterFollowsALinkAndEntersAField) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
       "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::in_order, {"Weather details Link"}, "the elements list: its first item"},
      {"key enter", Heard::exactly, {"Weather", "Sunny spells after the rain."},
       "the link followed: the new page's title, then its first text"},
      {"page 10000", Heard::exactly, {}, "the new page complete: nothing again"},
  });
  ASSERT_NE(FindWindowW(browser_frame_class, nullptr), nullptr) << "the browser closed";
  play_rows({
      {"key back", Heard::in_order, {"Town News"}, "Back: the page before, not the home screen"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
  });
  ASSERT_NE(FindWindowW(browser_frame_class, nullptr), nullptr) << "Back closed the browser";
  play_rows({
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::in_order, {"Weather details Link"}, "the elements list again"},
      {"key down", Heard::exactly, {"Sign in Heading", "2", "of", "7", "selected"}, "the heading"},
      {"key down", Heard::exactly, {"Name Edit", "3", "of", "7", "selected"}, "the name field"},
      {"key enter", Heard::exactly, {"reading cursor", "Name", "edit"},
       "the field reached, the reading cursor on it: its label and kind"},
      {"said 10000", Heard::exactly, {}, "nothing more"},
      {"type A", Heard::exactly, {"A"}, "a character typed goes into the field, said alone"},
      {"type n", Heard::exactly, {"n"}, "the next"},
  });
}

// A link followed with the page keys' Enter says the new page's title first, then its first
// text, each once.
TEST_F(WebFirstKeys, AFollowedLinkSaysTheNewPagesTitleThenItsFirstText) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
       "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::in_order, {"Weather details", "link"}, "the reading cursor on the link"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {"Weather", "Sunny spells after the rain."},
       "the link followed: the title, then the first text"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
  });
}

// The elements list (the reader key, then the right soft key) says that it is being made, then
// the list: its title, its count and its first row, with nothing of the page between them,
// whether the reading cursor was taken or not. With it taken, the list's window ends the cursor,
// which "application" says first. Asked again while it is in front, the list is said again.
TEST_F(WebFirstKeys, TheElementsListIsSaidAfterItsMakingWithNothingOfThePageBetween) {
  const std::vector<std::string> list = {"Elements list", "7", "items in Town News", "Weather details Link", "1", "of",
                                         "7", "selected"};
  std::vector<std::string> made = {"Making the list"};
  made.insert(made.end(), list.begin(), list.end());
  std::vector<std::string> made_from_cursor = {"Making the list", "application"};
  made_from_cursor.insert(made_from_cursor.end(), list.begin(), list.end());
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
       "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::exactly, made, "the list made, then the list: no reading cursor taken"},
      {"said 10000", Heard::exactly, {}, "nothing more"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode in the list"},
      {"key softright", Heard::exactly, {"Elements list", "Weather details Link"}, "the list asked again in front"},
      {"key back", Heard::in_order, {"Rain is expected this afternoon."}, "the list closed: the page again"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor taken"},
      {"key down", Heard::exactly, {"The market opens at nine."}, "the cursor moved once"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::exactly, made_from_cursor, "the list made, then the list: from the reading cursor"},
      {"said 10000", Heard::exactly, {}, "nothing more"},
  });
}

// The browser left for the home screen and brought back from its row reads the page it shows,
// where the user left it: its title and text, the reading cursor on that text, and the page's
// end after it, not a blank page.
class WebBackFromHome : public WebFirstKeys {
 protected:
  void SetUp() override {
    install_home_screen_scheme();
    WebFirstKeys::SetUp();
  }
};

TEST_F(WebBackFromHome, TheBrowserBroughtBackFromTheHomeRowReadsWhereItWasLeft) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/weather.html", Heard::in_order,
       {"Weather", "Sunny spells after the rain."}, "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key home", Heard::in_order, {"Home", "browser"}, "the home screen, the browser on its row"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key enter", Heard::exactly, {"Browser", "Sunny spells after the rain."},
       "the browser brought back: its window, then the page's text where the user left it"},
      {"said 10000", Heard::unchecked, {}, "its speech over"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Sunny spells after the rain."}, "the reading cursor on its text"},
      {"key down", Heard::in_order, {end_of_page}, "the page's end after it"},
  });
}

}  // namespace
