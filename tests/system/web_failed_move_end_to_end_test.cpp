// The web page reader after a move that finds nothing: Left (previous link) before the first
// link leaves the server's cursor on that link, which the reader says again, as a move by
// element that finds nothing says its element again; the next move goes on from the link and
// is said once.
#include "web_pages_on_the_phone.h"

namespace {

using WebFailedMove = phone_test::ReaderWithWebPages;

TEST_F(WebFailedMove, AfterAFailedMoveTheNextMoveIsSaidOnce) {
  after("start \\Windows\\browser.exe http://news/");
  after("page 10000");
  for (const char* step : {"key home", "key enter", "key home"}) after(step);
  EXPECT_EQ(after("key right"), std::vector<std::string>{"Weather details"});
  after("key home");
  EXPECT_EQ(after("key left"), std::vector<std::string>{"Weather details"});
  EXPECT_EQ(after("key down"), std::vector<std::string>{"Updated every hour."});
  // The page's redraw after the move says nothing more (the transcript stays empty for as long
  // as spoken() waits for a first line).
  EXPECT_EQ(readers_lines(spoken()), std::vector<std::string>{});
  after("key home");
  EXPECT_EQ(after("key left"), std::vector<std::string>{"Weather details"});
  after("key home");
  EXPECT_EQ(after("key left"), std::vector<std::string>{"Weather details"});
}

}  // namespace
