// The reader menu on the phone: the reader key and the left soft key open it on the shipped
// menu tree and the reader says its first row; Down says the next; a check box row changes its
// option, which the settings file holds once the menu has closed; Back goes one level up, and
// Back at the top closes the menu and the reader says the window behind it. Opened again, the
// speech item's page opens on the choice in force, "speech on"; "speech off" chosen by its digit
// is said, and then nothing more.
#include <fstream>
#include <iterator>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The values of the text blank-lines field (1122, one byte) in a tagged settings file: the
// field's id, its size and its byte, in every record of the file.
std::vector<int> blank_lines_values(const std::string& file) {
  const std::string field("\x62\x04\x01", 3);
  std::vector<int> values;
  for (size_t at = file.find(field); at != std::string::npos && at + 3 < file.size(); at = file.find(field, at + 1))
    values.push_back(static_cast<unsigned char>(file[at + 3]));
  return values;
}

TEST_F(ReaderOnThePhone, TheSoftKeyOpensTheMenuWhoseRowsAreSaidAndBackClosesIt) {
  readers_lines(spoken());
  const std::filesystem::path map_file = root_.path() / "Program Files/Pellor/Sayro/Settings/Default Application.atl";
  auto read_map_file = [&] {
    std::ifstream in(map_file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(blank_lines_values(read_map_file()), std::vector<int>{1}) << "blank lines are said at first";

  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key softleft"), (std::vector<std::string>{"Screen reader", "1", "speech"}));
  EXPECT_EQ(after("key down"), (std::vector<std::string>{"2", "volume"}));
  // Row 5 opens the reading settings; row 8 there is the blank lines' check box.
  std::vector<std::string> reading = after("key 5");
  EXPECT_TRUE(holds(reading, "verbosity")) << shown(reading);
  std::vector<std::string> ticked = after("key 8");
  EXPECT_TRUE(holds(ticked, "blank lines")) << shown(ticked);
  EXPECT_TRUE(holds(ticked, "check box not checked")) << shown(ticked);

  EXPECT_EQ(after("key back"), (std::vector<std::string>{"5", "reading"})) << "one level up, on the row left";
  std::vector<std::string> behind = after("key back");
  ASSERT_FALSE(behind.empty());
  EXPECT_EQ(behind.front(), "Home") << shown(behind);
  EXPECT_EQ(blank_lines_values(read_map_file()), std::vector<int>{0}) << "the closed menu saved the settings";

  // Speech off from the menu: the choice is said, then nothing more.
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  after("key softleft");
  EXPECT_EQ(after("key 1"), (std::vector<std::string>{"speech", "2", "speech on", "radio button selected"}))
      << "the speech page opens on the choice in force";
  std::vector<std::string> chosen = after("key 1");
  EXPECT_EQ(chosen, std::vector<std::string>{"speech off"});
  EXPECT_EQ(after("key down"), std::vector<std::string>{}) << "silence";
}

}  // namespace
