// Where the phone as the run command installs it once locked or fell silent: with keys
// described and a sticky mode on, or over the reader menu, the reader key still opens its mode,
// so the description can be turned off and the keys act again; after a continuous reading to
// the end of the contacts list, Up moves and is said. And the phone's keys, described or echoed
// where they change nothing, named as the phone names them.
#include "installed_phone.h"
#include "reader_on_the_phone.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

using phone_test::selected_contact;

class DescribedKeys : public phone_test::InstalledPhone {};

struct StickyMode {
  const char* name;
  const char* digit;          // its key among the extended keys
  const char* said_as_it_starts;
};

class DescribedKeysUnderAStickyMode : public DescribedKeys, public testing::WithParamInterface<StickyMode> {};

// The steps of a user who turned key description on, then a sticky mode, and pressed a key:
// the key is only named and the sticky mode stays, but the reader key still opens its mode
// (ending the sticky mode), where star turns the description off; Back leaves the mode and
// Down moves in the list and is said.
TEST_P(DescribedKeysUnderAStickyMode, TheReaderKeyStillOpensItsModeWhereStarTurnsTheDescriptionOff) {
  const StickyMode& mode = GetParam();
  std::vector<std::string> opened = heard("wait 3000\nstart \\Program Files\\Contacts\\contacts.exe");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  struct Step {
    std::string keys;
    std::vector<std::string> words;  // said, in this order among what is said; empty: nothing
    const char* what;
  } const steps[] = {
      {"key home", {"Smart keys mode."}, "the reader key's mode"},
      {"key star", {}, "key description on; the mode stays open"},
      {"key back", {}, "the mode left"},
      {"key home", {"Smart keys mode."}, "the reader key opens its mode while keys are described"},
      {"key up", {"Extended keys mode."}, "the extended keys"},
      {std::string("key ") + mode.digit, {mode.said_as_it_starts}, "the sticky mode on"},
      {"key softright", {"right soft key"}, "a key only named, by the phone's name for it"},
      {"key home", {"Smart keys mode."}, "the reader key opens its mode under the sticky mode"},
      {"key star", {}, "key description off"},
      {"key back", {}, "the mode left"},
  };
  for (size_t index = 0; index < std::size(steps); ++index) {
    const Step& step = steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1) + " \"" + step.keys + "\" (" + step.what + ")");
    std::vector<std::string> lines = heard(step.keys);
    if (step.words.empty()) {
      EXPECT_TRUE(lines.empty()) << shown(lines);
      continue;
    }
    auto at = lines.begin();
    for (const std::string& word : step.words) {
      at = std::find(at, lines.end(), word);
      EXPECT_TRUE(at != lines.end()) << word << " in order in " << shown(lines);
    }
    EXPECT_FALSE(holds(lines, "Reader key")) << "the reader key was only named: " << shown(lines);
  }
  std::vector<std::string> down = heard("key down");
  EXPECT_TRUE(holds(down, "Ben Carter")) << "Down moves in the list and is said: " << shown(down);
  EXPECT_EQ(selected_contact(), "Ben Carter");
  // The sticky mode ended with the reader key: the next key acts as ever.
  std::vector<std::string> next = heard("key down");
  EXPECT_TRUE(holds(next, "Clara Dunn")) << shown(next);
  EXPECT_EQ(selected_contact(), "Clara Dunn");
}

INSTANTIATE_TEST_SUITE_P(EachStickyMode, DescribedKeysUnderAStickyMode,
                         testing::Values(StickyMode{"StickyShift", "1", "sticky keys on"},
                                         StickyMode{"SecondStickyMode", "2", "Control"}),
                         [](const testing::TestParamInfo<StickyMode>& info) { return std::string(info.param.name); });

// A continuous reading (the reader key, then Down) from the third row to the end of the contacts
// list says each row from there once and "end of document"; the reading then ends by itself,
// saying the focus it comes back to, as Back would: the list's selection, which the reading did
// not move. Up then moves the selection and is said, and a second Up too.
TEST_F(DescribedKeys, AfterAContinuousReadingToTheEndOfTheListUpMovesAndIsSaid) {
  std::vector<std::string> opened = heard("wait 3000\nstart \\Program Files\\Contacts\\contacts.exe");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  heard("key down");
  heard("key down");
  ASSERT_EQ(selected_contact(), "Clara Dunn");

  ASSERT_TRUE(play("key home\nkey down\n")) << whole_log();
  std::vector<std::string> read = lines_said("end of document");
  ASSERT_TRUE(holds(read, "end of document")) << shown(read);
  std::vector<std::string> more = lines_said();
  read.insert(read.end(), more.begin(), more.end());
  const char* const rows_read[] = {"David Ellis", "Eva Fischer", "Felix Grant", "Greta Hansen", "Hugo Ibsen",
                                   "Ida Jensen", "Jonas Keller"};
  for (const char* row : rows_read) EXPECT_EQ(std::count(read.begin(), read.end(), row), 1) << row << " in " << shown(read);
  auto end = std::find(read.begin(), read.end(), "end of document");
  std::vector<std::string> after_the_end(end + 1, read.end());
  EXPECT_EQ(after_the_end, (std::vector<std::string>{"Contacts", "Clara Dunn", "3", "of", "10", "selected"}))
      << "the focus said as the reading ends: " << shown(read);
  EXPECT_EQ(selected_contact(), "Clara Dunn") << "the reading moved the list's selection";

  struct Up {
    const char* reached;
  } const ups[] = {{"Ben Carter"}, {"Anna Berger"}};
  for (const Up& up : ups) {
    SCOPED_TRACE(up.reached);
    std::vector<std::string> said = heard("key up");
    EXPECT_TRUE(holds(said, up.reached)) << "Up moves and is said: " << shown(said);
    EXPECT_EQ(selected_contact(), up.reached);
  }
}

// Over the reader menu, opened while keys are described, the reader key still opens its mode
// (where it is otherwise the menu's Home): star there turns the description off, Back leaves
// the mode, and the menu's keys act again: Down moves to its second row, Back closes it.
TEST_F(DescribedKeys, OverTheReaderMenuTheReaderKeyStillOpensItsModeWhereStarTurnsTheDescriptionOff) {
  std::vector<std::string> opened = heard("wait 3000\nstart \\Program Files\\Contacts\\contacts.exe");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  struct Step {
    const char* keys;
    std::vector<std::string> said;  // exactly; empty: nothing
    const char* what;
  } const steps[] = {
      {"key home", {"Smart keys mode."}, "the reader key's mode"},
      {"key star", {}, "key description on; the mode stays open"},
      {"key back", {}, "the mode left"},
      {"key home", {"Smart keys mode."}, "the reader key opens its mode while keys are described"},
      {"key softleft", {"Screen reader", "1", "speech"}, "the reader menu"},
      {"key home", {"Smart keys mode."}, "the reader key opens its mode over the reader menu"},
      {"key star", {}, "key description off"},
      {"key back", {}, "the mode left"},
      {"key down", {"2", "volume"}, "the menu's Down moves again"},
  };
  for (size_t index = 0; index < std::size(steps); ++index) {
    const Step& step = steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1) + " \"" + step.keys + "\" (" + step.what + ")");
    EXPECT_EQ(heard(step.keys), step.said);
  }
  std::vector<std::string> closed = heard("key back");
  ASSERT_FALSE(closed.empty());
  EXPECT_EQ(closed.front(), "Contacts") << "Back closes the menu, the list behind it said: " << shown(closed);
  EXPECT_TRUE(holds(heard("key down"), "Ben Carter")) << "Down moves in the list";
}

// Each key of the phone, described, is named as the phone names it, never by the PC key whose
// code the phone gives it ("F1", "F3", "Escape", "key 3C"), and is not passed on.
TEST_F(DescribedKeys, EachPhoneKeyIsNamedAsThePhoneNamesIt) {
  std::vector<std::string> opened = heard("wait 3000\nstart \\Program Files\\Contacts\\contacts.exe");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  heard("key home");
  heard("key star");
  heard("key back");
  struct Named {
    const char* key;
    const char* name;
  } const described[] = {
      {"softleft", "left soft key"}, {"softright", "right soft key"}, {"talk", "talk"}, {"end", "End"},
      {"back", "Back"},  {"star", "star"},  {"hash", "hash"}, {"up", "Up"}, {"down", "Down"},
      {"left", "Left"},  {"right", "Right"}, {"enter", "Enter"}, {"0", "0"}, {"5", "5"},
  };
  for (const Named& key : described) {
    SCOPED_TRACE(std::string("described: ") + key.key);
    EXPECT_EQ(heard(std::string("key ") + key.key), std::vector<std::string>{key.name});
  }
  EXPECT_EQ(selected_contact(), "Anna Berger") << "a described key is not passed on";
  EXPECT_NE(FindWindowW(u"ContactsList", nullptr), nullptr) << "Back, described, closed nothing";
}

// The typing echo chosen on the reader menu (the reader key, the left soft key, 5 "reading", 2
// "typing echo", then the choice's digit), keys not described: a phone key that changes nothing
// the reader sees (Back on the home screen, Talk on a contact, the left soft key in the contacts
// list) is named as the phone names it ("Back", "talk", "left soft key"), never by the PC code
// the phone gives it ("Escape", "F3", "F1", "key 3C").
TEST_F(DescribedKeys, AKeyThatChangesNothingIsNamedAsThePhoneNamesItInEachTypingEcho) {
  // What the phone gives its keys: a function key, Escape, or a code without a name.
  auto pc_named = [](const std::string& line) {
    if (line == "Escape" || line.rfind("key ", 0) == 0) return true;
    return line.size() >= 2 && line.size() <= 3 && line[0] == 'F' &&
           line.find_first_not_of("0123456789", 1) == std::string::npos;
  };
  struct Echo {
    const char* digit;
    const char* name;
  } const echoes[] = {{"2", "words"}, {"3", "characters and words"}, {"4", "none"}, {"1", "characters"}};
  struct Press {
    const char* where;
    const char* key;
    const char* phone_name;
  } const presses[] = {
      {"the home screen", "back", "Back"},
      {"the home screen", "back", "Back"},
      {"a contact", "talk", "talk"},
      {"a contact", "talk", "talk"},
      {"the contacts list", "softleft", "left soft key"},
      {"the contacts list", "softleft", "left soft key"},
  };
  for (const Echo& echo : echoes) {
    SCOPED_TRACE(std::string("typing echo ") + echo.name);
    heard("key home");
    heard("key softleft");
    heard("key 5");
    std::vector<std::string> page = heard("key 2");
    ASSERT_TRUE(holds(page, "typing echo")) << shown(page);
    std::vector<std::string> chosen = heard(std::string("key ") + echo.digit);
    EXPECT_TRUE(holds(chosen, echo.name)) << "the choice said as it is chosen: " << shown(chosen);
    std::vector<std::string> closed = heard("key softleft");
    ASSERT_TRUE(holds(closed, "Home")) << "the menu closed over the home screen: " << shown(closed);
    std::printf("typing echo %s: chosen %s\n", echo.name, shown(chosen).c_str());
    for (const Press& press : presses) {
      SCOPED_TRACE(std::string(press.key) + " on " + press.where);
      if (std::string(press.where) != "the home screen" && FindWindowW(u"ContactsList", nullptr) == nullptr) {
        std::vector<std::string> opened = heard("start \\Program Files\\Contacts\\contacts.exe");
        ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
      }
      // The key's name comes with the announcement after it: what the reader says is waited
      // for (at most 5 s, a safety limit; play's own answer is not asserted, so that a key
      // that says nothing fails on the words below, not on the wait).
      play(std::string("key ") + press.key + "\nsaid 5000");
      std::vector<std::string> said = lines_said();
      std::printf("  %s on %s: heard %s\n", press.key, press.where, shown(said).c_str());
      for (const std::string& line : said) EXPECT_FALSE(pc_named(line)) << shown(said);
      EXPECT_EQ(said, std::vector<std::string>{press.phone_name}) << "the key named by the phone's name";
    }
    EXPECT_EQ(selected_contact(), "Anna Berger") << "the keys changed nothing";
    std::vector<std::string> left = heard("key back");
    ASSERT_EQ(FindWindowW(u"ContactsList", nullptr), nullptr) << shown(left);
  }
}

// A connected keyboard's letters that the hot-key file gives the digits as second keys are no
// keys of the reader key's mode or of a dial (the reader lists a command's first key alone): a
// letter there runs not its digit's command but goes to the program, as a key the mode does not
// list, and the mode stays open for its digit. Described, the letter is named.
TEST_F(DescribedKeys, AConnectedKeyboardsLettersAreNoKeysOfTheReaderKeysModeOrADial) {
  std::vector<std::string> opened = heard("wait 3000\nstart \\Program Files\\Contacts\\contacts.exe");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  struct Step {
    const char* keys;
    std::vector<std::string> heard;      // each among what is said
    std::vector<std::string> not_heard;  // none of them said
    const char* what;
  } const steps[] = {
      // No contact begins with Q, W, Z or X: these letters move nothing in the list.
      {"key home", {"Smart keys mode."}, {}, "the reader key's mode"},
      {"key q", {}, {"Anna Berger"}, "the letter of 1 (say focus) runs nothing"},
      {"key w", {}, {"Contacts"}, "the letter of 2 (say window title) runs nothing"},
      {"key 1", {"Anna Berger"}, {}, "the mode stayed open: its 1 says the focus"},
      {"key home", {"Smart keys mode."}, {}, "the reader key's mode"},
      {"key 4", {}, {"volume"}, "the volume dial opens"},
      {"key w", {}, {"volume", "1"}, "on the dial the letter of 1 runs nothing"},
      {"key 8", {"volume"}, {}, "the dial stayed open: its 8 chooses the volume"},
      {"key home", {"Smart keys mode."}, {}, "the reader key's mode"},
      {"key star", {}, {}, "key description on"},
      {"key back", {}, {}, "the mode left"},
      {"key q", {"Q"}, {"Anna Berger"}, "a letter described is named"},
      {"key home", {"Smart keys mode."}, {}, "the reader key's mode"},
      {"key star", {}, {}, "key description off"},
      {"key back", {}, {}, "the mode left"},
  };
  for (size_t index = 0; index < std::size(steps); ++index) {
    const Step& step = steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1) + " \"" + step.keys + "\" (" + step.what + ")");
    std::vector<std::string> lines = heard(step.keys);
    for (const std::string& word : step.heard) EXPECT_TRUE(holds(lines, word)) << word << " in " << shown(lines);
    for (const std::string& word : step.not_heard) EXPECT_FALSE(holds(lines, word)) << word << " in " << shown(lines);
    EXPECT_EQ(selected_contact(), "Anna Berger") << "a letter moved the list: " << shown(lines);
  }
  // A letter with a contact of its own goes to the list, the mode staying open for its digit.
  heard("key home");
  heard("key e");
  EXPECT_EQ(selected_contact(), "Eva Fischer") << "the letter went to the list";
  std::vector<std::string> focus = heard("key 1");
  EXPECT_TRUE(holds(focus, "Eva Fischer")) << "the mode stayed open: its 1 says the focus: " << shown(focus);
}

}  // namespace
