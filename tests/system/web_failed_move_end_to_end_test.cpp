// The web page reader after a move that finds nothing: Left (previous link) before the first
// link leaves the server's cursor on the page's first element, which the reader says; the next
// Right reaches the link said before it and says it again, once.
#include "web_pages_on_the_phone.h"

namespace {

using WebFailedMove = phone_test::ReaderWithWebPages;

TEST_F(WebFailedMove, AfterAFailedMoveTheNextMoveIsSaidOnce) {
  after("start \\Windows\\browser.exe http://news/");
  after("page 10000");
  for (const char* step : {"key home", "key enter", "key home"}) after(step);
  EXPECT_EQ(after("key right"), std::vector<std::string>{"Weather details"});
  after("key home");
  EXPECT_EQ(after("key left"), std::vector<std::string>{"Rain is expected this afternoon."});
  after("key home");
  EXPECT_EQ(after("key right"), std::vector<std::string>{"Weather details"});
  // The page's redraw after the move says nothing more (the transcript stays empty for as long
  // as spoken() waits for a first line).
  EXPECT_EQ(readers_lines(spoken()), std::vector<std::string>{});
  after("key home");
  EXPECT_EQ(after("key left"), std::vector<std::string>{"Rain is expected this afternoon."});
}

}  // namespace
