// The four system speech schemes on the booted phone: one focus (a check box of the sound
// settings, a row of the contacts list) said under each, from the fewest words to the most. The
// extended keys' 5 steps to the next scheme and says its name; the verbosity dial (extended
// keys' 4) chooses a scheme with a digit and says its name as it is left. The reader starts
// once in a program: one test.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// What is said of the focus under one scheme.
struct SchemeSaid {
  const char* name;  // as the scheme is announced
  std::vector<std::string> check_box;
  std::vector<std::string> list_row;
};

// Scheme 1 first: the reader starts with scheme 4, and the next scheme after it is scheme 1.
const SchemeSaid schemes[] = {
    {"text only", {"Key clicks"}, {"Ben Carter"}},
    {"text and kind", {"Key clicks", "check box"}, {"Ben Carter", "list item"}},
    {"kind and states", {"Key clicks", "check box not checked"}, {"Ben Carter", "list item", "selected"}},
    {"full",
     {"Key clicks", "check box not checked", "Press space to check or uncheck."},
     {"Ben Carter", "list item", "selected", "2 of 8", "Use up and down to move through the list."}},
};

size_t words_in(const std::vector<std::string>& lines) {
  size_t words = 0;
  for (const std::string& line : lines)
    for (size_t at = 0; at < line.size();) {
      size_t blank = line.find(' ', at);
      if (blank == std::string::npos) blank = line.size();
      if (blank > at) ++words;
      at = blank + 1;
    }
  return words;
}

class SchemesOnThePhone : public ReaderOnThePhone {
 protected:
  // The extended keys' 5: the next system scheme, said by its name.
  std::vector<std::string> next_scheme() {
    after("key home");
    after("key up");
    return after("key 5");
  }
  // The focus moved off the control and back, so that it is said as the focus comes to it.
  std::vector<std::string> focus_again(const char* away, const char* back) {
    after(std::string("key ") + away);
    return after(std::string("key ") + back);
  }
};

TEST_F(SchemesOnThePhone, EachSchemeSaysACheckBoxAndAListRowWithMoreWordsThanTheOneBeforeAndTheDialChoosesThem) {
  readers_lines(spoken());  // the start-up's speech is over
  after_opening("start \\Windows\\settings.exe");
  EXPECT_EQ(after("key down"), schemes[3].check_box) << "the reader starts with the full scheme";
  std::vector<std::vector<std::string>> check_box_said, list_row_said;
  for (const SchemeSaid& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    EXPECT_EQ(next_scheme(), std::vector<std::string>{std::string("verbosity ") + scheme.name});
    check_box_said.push_back(focus_again("up", "down"));
    EXPECT_EQ(check_box_said.back(), scheme.check_box);
  }
  after("key back");
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_EQ(after("key down"), schemes[3].list_row);
  for (const SchemeSaid& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    EXPECT_EQ(next_scheme(), std::vector<std::string>{std::string("verbosity ") + scheme.name});
    list_row_said.push_back(focus_again("up", "down"));
    EXPECT_EQ(list_row_said.back(), scheme.list_row);
  }
  // Four different utterances of each focus, each with more words than the one before.
  for (size_t i = 1; i < std::size(schemes); ++i) {
    EXPECT_GT(words_in(check_box_said[i]), words_in(check_box_said[i - 1])) << shown(check_box_said[i]);
    EXPECT_GT(words_in(list_row_said[i]), words_in(list_row_said[i - 1])) << shown(list_row_said[i]);
  }

  // The verbosity dial: its digits 1 to 3 choose schemes 2 to 4, and leaving it (as a digit
  // does) says the scheme chosen; the row is then said as that scheme says it.
  struct Dial {
    const char* digit;
    const SchemeSaid& scheme;
  } const dials[] = {{"1", schemes[1]}, {"3", schemes[3]}, {"2", schemes[2]}};
  for (const Dial& dial : dials) {
    SCOPED_TRACE(dial.digit);
    after("key home");
    after("key up");
    after("key 4");
    EXPECT_EQ(after(std::string("key ") + dial.digit),
              std::vector<std::string>{std::string("verbosity ") + dial.scheme.name});
    EXPECT_EQ(focus_again("up", "down"), dial.scheme.list_row);
  }
}

}  // namespace
