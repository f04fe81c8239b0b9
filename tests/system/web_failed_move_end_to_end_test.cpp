// The web page reader after a move that finds nothing: Left (previous link) before the first
// link leaves the server's cursor on that link, which the reader says again, as a move by
// element that finds nothing says its element again, with its kind; the next move goes on from
// the link and is said once. The previous heading before the first says the heading the cursor
// stays on again; the next heading past the last says that the page ends, as Down past the last
// element does, and the next move goes on from the heading.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::PAGE_KEYS;
using phone_test::SMART_KEYS;
using WebFailedMove = phone_test::WebStepsOnThePhone;

TEST_F(WebFailedMove, AfterAFailedMoveTheNextMoveIsSaidOnce) {
  after("start \\Windows\\browser.exe http://news/");
  after("page 10000");
  for (const char* step : {"key home", "key enter", "key home"}) after(step);
  EXPECT_EQ(after("key right"), (std::vector<std::string>{"Weather details", "link"}));
  after("key home");
  EXPECT_EQ(after("key left"), (std::vector<std::string>{"Weather details", "link"}));
  EXPECT_EQ(after("key down"), std::vector<std::string>{"Updated every hour."});
  // The page's redraw after the move says nothing more (the transcript stays empty for as long
  // as spoken() waits for a first line).
  EXPECT_EQ(readers_lines(spoken()), std::vector<std::string>{});
  after("key home");
  EXPECT_EQ(after("key left"), (std::vector<std::string>{"Weather details", "link"}));
  after("key home");
  EXPECT_EQ(after("key left"), (std::vector<std::string>{"Weather details", "link"}));
  // The town news page has one heading, "Sign in", after the link.
  play_rows({
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"Sign in", "heading"}, "the next heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"end of page"}, "the next heading past the last: the page ends"},
      {"key down", Heard::exactly, {"Name"}, "the next element goes on from the heading, said once"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key up", Heard::exactly, {"Sign in", "heading"}, "the previous heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key up", Heard::exactly, {"Sign in", "heading"}, "the previous heading before the first: the heading again"},
      {"key up", Heard::exactly, {"Updated every hour."}, "the element before goes on from the heading"},
  });
}

}  // namespace
