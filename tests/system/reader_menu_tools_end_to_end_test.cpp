// The reader menu's tools on the phone, each reached as the user's guide tells it (the reader
// key, the left soft key, row 8 "tools" and the tool's row; row 7 for the detection map): each
// opens a window of its own that says its title and its focused control, Down and Up move in it
// and are said, and Back closes it, after which the window behind is said.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

using Words = std::vector<std::string>;

// A key pressed in a tool and the words it brings.
struct Move {
  std::string key;
  Words said;
};

// A tool: the digits that open it from the menu's first page, the words said as it opens, the
// keys pressed in it with the words each brings, and the first words after Back.
struct Tool {
  const char* name;
  Words digits;
  Words opening;  // each is said, in this order, among the words of the opening
  std::vector<Move> moves;
  std::string after_back;
};

const Tool tools[] = {
    // The speech driver's settings: the sample rate list (11 kHz chosen), then its push button,
    // said by its caption and kind; Down on the button goes round to the list.
    {"synthesiser settings",
     {"8", "2"},
     {"Fluvane", "Sample rate", "11", "k Hz", "2", "of", "2", "selected"},
     {{"up", {"8", "k Hz", "1", "of", "2", "selected"}},
      {"down", {"11", "k Hz", "2", "of", "2", "selected"}},
      {"down", {"Dictionary Editor", "button"}},
      {"down", {"Sample rate", "11", "k Hz", "2", "of", "2", "selected"}}},
     "Home"},
    // The speech server's drivers: one installed, so Up and Down have no other row to reach and
    // say that row again (its first column cut at its width, then its name column).
    {"speech server settings",
     {"8", "3"},
     {"ZYM Configuration", "Flu Fluvane"},
     {{"up", {"Flu Fluvane"}}, {"down", {"Flu Fluvane"}}},
     "Home"},
    // The map's information in a read-only text of one line: Up and Down say the line.
    {"application information",
     {"8", "4"},
     {"Application information", "Default Application", "read only"},
     {{"up", {"Default Application"}}, {"down", {"Default Application"}}},
     "Home"},
    // A choice page of the loaded detection maps for the program behind the menu: the one built
    // at start-up, in force, its only row, which Up and Down say again with its state; Back goes
    // one level up.
    {"detection map",
     {"7"},
     {"Detection map for home", "1", "Default Application V", "1", "radio button selected"},
     {{"up", {"1", "Default Application V", "1", "radio button selected"}},
      {"down", {"1", "Default Application V", "1", "radio button selected"}}},
     "7"},
};

// Whether `expected` is said within `said`, in order.
bool said_in_order(const Words& said, const Words& expected) {
  size_t at = 0;
  for (const std::string& line : said)
    if (at < expected.size() && line == expected[at]) ++at;
  return at == expected.size();
}

TEST_F(ReaderOnThePhone, EachToolOfTheMenuOpensAWindowThatKeysMoveInAndBackCloses) {
  readers_lines(spoken());
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.name);
    EXPECT_EQ(after("key home"), Words{"Smart keys mode."});
    after("key softleft");
    Words opening;
    for (const std::string& digit : tool.digits) opening = after("key " + digit);
    EXPECT_TRUE(said_in_order(opening, tool.opening)) << "opening said " << shown(opening);
    for (const Move& move : tool.moves) EXPECT_EQ(after("key " + move.key), move.said) << move.key;
    Words behind = after("key back");
    ASSERT_FALSE(behind.empty()) << "Back closes the tool and the window behind is said";
    EXPECT_EQ(behind.front(), tool.after_back) << shown(behind);
    if (tool.after_back != "Home") after("key softleft");  // the menu under the page closes too
  }
}

}  // namespace
