// The four system speech schemes on the booted phone: one focus (a check box of the sound
// settings) said under each, four utterances from the fewest words to the most, and the
// contacts list with its first row, and the row's kind and position where the scheme says them,
// as it opens. The extended keys' 5 steps to the next scheme
// and says its name; the verbosity dial (extended keys' 4) chooses a scheme with a digit and
// says its name as it is left. The reader starts once in a program: one test.
#include <algorithm>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

const char open_contacts[] = "start \\Program Files\\Contacts\\contacts.exe";

// What is said of the focus under one scheme.
struct SchemeSaid {
  const char* name;  // as the scheme is announced
  std::vector<std::string> check_box;
  std::vector<std::string> list_row;
};

// By the schemes' numbers, 1 to 4. Scheme 1 comes first: the reader starts with scheme 4, the
// built-in defaults, and the next scheme after it is scheme 1. The focus in the list is its
// highlighted row, a list item: a scheme says what it says of a row (its kind, its position
// among the rows, its selection) and the help for the kind as the focus comes into the list; the
// rows are read through the program's agent, which the detection waits for when the program has
// just opened.
const SchemeSaid schemes[] = {
    {"text only", {"Key clicks"}, {"Contacts", "Anna Berger"}},
    {"text and kind", {"Key clicks", "check box"}, {"Contacts", "Anna Berger", "list item"}},
    {"full", {"Key clicks", "check box not checked", "Press Enter to check or uncheck."},
     {"Contacts", "Anna Berger", "1", "of", "10", "selected", "list item", "Use up and down to move through the list."}},
    {"standard", {"Key clicks", "check box not checked"}, {"Contacts", "Anna Berger", "1", "of", "10", "selected"}},
};
// The schemes from the fewest words to the most: 1, 2, 4, 3.
const size_t by_words[] = {0, 1, 3, 2};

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
  // The contacts opened: what the reader said, with anything it says once the program's agent
  // is surely there and the library has detected again (nothing more: the first situation had
  // every state the agent reads).
  std::vector<std::string> contacts_opened() {
    std::vector<std::string> said = after(open_contacts);
    EXPECT_TRUE(phone_test::detect_with_agent(2000));
    std::vector<std::string> more = readers_lines(spoken());
    said.insert(said.end(), more.begin(), more.end());
    return said;
  }
  // The words said when the contacts open under a scheme: the title and the first row first,
  // then the rest in any order.
  static void expect_list_said(std::vector<std::string> said, std::vector<std::string> expected) {
    ASSERT_GE(said.size(), 2u) << shown(said);
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + 2),
              (std::vector<std::string>{"Contacts", "Anna Berger"}));
    std::sort(said.begin(), said.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(said, expected);
  }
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

TEST_F(SchemesOnThePhone, TheFourSchemesSayACheckBoxFromTheFewestWordsToTheMostAndTheDialChoosesThem) {
  readers_lines(spoken());  // the start-up's speech is over
  after_opening("start \\Windows\\settings.exe");
  EXPECT_EQ(after("key down"), schemes[3].check_box) << "the reader starts with the standard scheme";
  std::vector<std::vector<std::string>> check_box_said, list_row_said;
  for (const SchemeSaid& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    EXPECT_EQ(next_scheme(), (std::vector<std::string>{"verbosity", scheme.name}));
    check_box_said.push_back(focus_again("up", "down"));
    EXPECT_EQ(check_box_said.back(), scheme.check_box);
  }
  // The contacts list opened under each scheme: what a scheme says of the list comes as the
  // focus enters it (a move within the list says the new row alone).
  after("key back");
  for (const SchemeSaid& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    EXPECT_EQ(next_scheme(), (std::vector<std::string>{"verbosity", scheme.name}));
    list_row_said.push_back(contacts_opened());
    expect_list_said(list_row_said.back(), scheme.list_row);
    after("key back");
  }
  // Four different utterances of the check box, each with more words than the one before. The
  // list: schemes 2 and 4 each say more than scheme 1 (the row's kind; its position and
  // selection) and scheme 3 more than either; 2 and 4 say different words.
  for (size_t i = 1; i < std::size(by_words); ++i)
    EXPECT_GT(words_in(check_box_said[by_words[i]]), words_in(check_box_said[by_words[i - 1]]))
        << shown(check_box_said[by_words[i]]);
  EXPECT_GT(words_in(list_row_said[1]), words_in(list_row_said[0])) << shown(list_row_said[1]);
  EXPECT_GT(words_in(list_row_said[3]), words_in(list_row_said[0])) << shown(list_row_said[3]);
  EXPECT_GT(words_in(list_row_said[2]), words_in(list_row_said[1])) << shown(list_row_said[2]);
  EXPECT_GT(words_in(list_row_said[2]), words_in(list_row_said[3])) << shown(list_row_said[2]);
  EXPECT_NE(list_row_said[1], list_row_said[3]);

  // The verbosity dial: its digits 1 to 3 choose schemes 2 to 4, and leaving it (as a digit
  // does) says the scheme chosen; the list is then said as that scheme says it.
  struct Dial {
    const char* digit;
    const SchemeSaid& scheme;
  } const dials[] = {{"1", schemes[1]}, {"3", schemes[3]}, {"2", schemes[2]}};
  for (const Dial& dial : dials) {
    SCOPED_TRACE(dial.digit);
    after("key home");
    after("key up");
    after("key 4");
    EXPECT_EQ(after(std::string("key ") + dial.digit), (std::vector<std::string>{"verbosity", dial.scheme.name}));
    expect_list_said(contacts_opened(), dial.scheme.list_row);
    after("key back");
  }
}

}  // namespace
