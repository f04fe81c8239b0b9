// The user's guide played on the phone as the run command installs it: every row of every key
// table of docs/user-guide.md (read from the guide when the test starts, never copied here) is
// played in its mode over a program the guide's words fit, and what the reader then says is
// checked against the row's "what you hear" (the quoted words it requires, or silence, or some
// speech), and where the row says the key leaves the mode or keeps it open, the hot-key mode
// after it. Each row is printed as "guide row | table | key | the guide says | heard | result".
// Rows that are wrong for a reason another change mends are listed in KNOWN_WRONG with the
// reason; such a row that passes fails too, so that the list only shrinks.
//
// Beside the tables: Quit from the reader menu, then the reader started again three times, each
// start speaking; the reader key's mode closing after the command timeout from the last
// command; the history's steps; the reading cursor taken on the focus; Home inside the reader
// menu; the close of the window in front over a program, the reader menu and the elements list;
// the device services pop-up's rows.
#include "user_guide_play.h"

#include <map>

namespace {

using namespace phone_test;


// A program the guide's words fit, opened fresh for each row: its start, the steps after it.
struct Context {
  const char* name;
  const char16_t* program;  // its file name, to close it
  std::vector<std::string> steps;
};

const Context CONTACTS = {"the contacts list on Ben Carter", u"contacts.exe",
                          {"start \\Program Files\\Contacts\\contacts.exe", "said 10000", "key down", "said 10000"}};
const Context WEB_PAGE = {"the weather page", u"browser.exe",
                          {"start \\Windows\\browser.exe http://news/weather.html", "page 30000", "said 10000"}};
const Context SOUND = {"the sound settings", u"settings.exe", {"start \\Windows\\settings.exe", "said 10000"}};
// The blog's page of links and headings with the reading cursor taken on its first element.
const Context BLOG = {"the blog's page of links and headings", u"browser.exe",
                      {"start \\Windows\\browser.exe http://blog/index.html", "page 30000", "said 10000",
                       "key home", "said 10000", "key enter", "said 10000"}};
// The contacts list after a call that was not answered: the last caller is known.
const Context AFTER_A_CALL = {"the contacts list after a missed call", u"contacts.exe",
                              {"start \\Program Files\\Contacts\\contacts.exe", "said 10000",
                               "call +15550123 Ada Lovelace", "wait 1000", "hangup", "wait 1000"}};

// Where a table is played: the keys that open its mode and its program.
struct TablePlay {
  const char* heading_start;
  const char* name;  // the test's name for the table
  std::vector<std::string> entry_keys;
  const Context* context;
  // Rows whose words name another program's screen (a web page's links, a settings page's
  // check boxes): their key and the program.
  std::map<std::string, const Context*> row_contexts = {};
};

const TablePlay TABLE_PLAYS[] = {
    {"The normal mode", "normal_mode", {}, &CONTACTS},
    {"The reading cursor", "reading_cursor", {"home", "enter"}, &WEB_PAGE},
    {"The reader key's mode", "reader_key_mode", {"home"}, &CONTACTS,
     {{"left", &BLOG}, {"right", &BLOG}, {"softright", &SOUND}}},
    {"The extended keys", "extended_keys", {"home", "up"}, &CONTACTS,
     {{"up", &BLOG}, {"down", &BLOG}, {"enter", &BLOG}, {"3", &AFTER_A_CALL}}},
    {"The dials", "dials", {"home", "4"}, &CONTACTS},
    // On the reading page, a page below the first.
    {"The reader menu", "reader_menu", {"home", "softleft", "5"}, &CONTACTS},
    {"The elements list", "elements_list", {"home", "softright"}, &SOUND},
};

const TablePlay* play_of(const std::string& heading) {
  for (const TablePlay& play : TABLE_PLAYS)
    if (heading.starts_with(play.heading_start)) return &play;
  return nullptr;
}

// Rows known to differ from the guide until a change under way mends them: table, key, reason.
struct KnownWrong {
  const char* table;
  const char* key;
  const char* reason;
};
const std::vector<KnownWrong> KNOWN_WRONG = {};

bool known_wrong(const std::string& table, const std::string& key) {
  for (const KnownWrong& row : KNOWN_WRONG)
    if (table == row.table && key == row.key) return true;
  return false;
}



// One row played: what was heard, the mode after it, whether it holds to the guide.
struct RowResult {
  std::vector<std::string> heard;
  long mode = -1;
  std::string problem;  // empty when the row holds
};


class GuideTableOnThePhone : public UserGuideOnThePhone, public testing::WithParamInterface<std::string> {
 protected:
  // Plays the row's first key in its mode over its context.
  RowResult play_row(const TablePlay& table, const GuideRow& row) {
    const std::string& key = row.keys.front();
    auto special = table.row_contexts.find(key);
    const Context& context = special != table.row_contexts.end() ? *special->second : *table.context;
    fresh(context.steps);
    RowResult result;
    for (const std::string& step : table.entry_keys) press(step);
    long mode_before = hotkey_mode();
    play(key_steps(key));
    // The mode the key left, before the timeouts can close it while the speech is awaited.
    result.mode = hotkey_mode();
    result.heard = heard();
    result.problem = words_problem(phone_test::guide_words(row.hears), result.heard);
    if (result.problem.empty()) result.problem = mode_problem(row, mode_before, result.mode);
    undo_lasting_change(row, table.entry_keys);
    return result;
  }
};

std::vector<std::string> table_names() {
  std::vector<std::string> names;
  for (const GuideRow& row : phone_test::guide_rows(read_guide())) {
    const TablePlay* play = play_of(row.table);
    std::string name = play != nullptr ? play->name : "unplayed";
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

TEST_P(GuideTableOnThePhone, EveryRowDoesAndSaysWhatTheGuideSays) {
  ASSERT_NE(GetParam(), "unplayed") << "every key table of the guide has a place to be played";
  const TablePlay* table = nullptr;
  for (const TablePlay& play : TABLE_PLAYS)
    if (GetParam() == play.name) table = &play;
  ASSERT_NE(table, nullptr);
  std::vector<GuideRow> rows;
  for (const GuideRow& row : phone_test::guide_rows(read_guide()))
    if (row.table.starts_with(table->heading_start)) rows.push_back(row);
  ASSERT_GE(rows.size(), 3u) << "the guide's table " << table->heading_start;
  for (const GuideRow& row : rows) {
    const std::string& key = row.keys.front();
    SCOPED_TRACE("docs/user-guide.md line " + std::to_string(row.line) + ", " + table->name + ", `" + key + "`");
    RowResult result = play_row(*table, row);
    bool expected_wrong = known_wrong(table->name, key);
    std::string outcome = result.problem.empty() ? "holds" : result.problem;
    std::cout << "guide row | " << table->name << " | `" << key << "` | " << row.hears << " | " << joined(result.heard)
              << " | " << outcome << (expected_wrong ? " (known wrong)" : "") << std::endl;
    if (expected_wrong)
      EXPECT_FALSE(result.problem.empty()) << "listed as known wrong, and now holds: take it off the list";
    else
      EXPECT_EQ(result.problem, "") << "heard " << shown(result.heard) << ", hot-key mode after it " << result.mode
                                    << "; the guide: " << row.does << " / " << row.hears;
  }
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideTableOnThePhone, testing::ValuesIn(table_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

namespace {

using namespace phone_test;

class UserGuideKeys : public UserGuideOnThePhone {};

// Quit from the reader menu's pop-up ends the reader; starting it again from its folder, plainly
// and as the Start menu's link does (with /c), brings back a reader that speaks, three times in
// one run.
TEST_F(UserGuideKeys, QuitThenStartAgainThreeTimesSpeaksAfterEachStart) {
  const char* starts[] = {"start \\Program Files\\Pellor\\Sayro\\Sayro.exe",
                          "start \\Program Files\\Pellor\\Sayro\\Sayro.exe /c",
                          "start \\Program Files\\Pellor\\Sayro\\Sayro.exe"};
  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  int number = 0;
  for (const char* start : starts) {
    ++number;
    SCOPED_TRACE(std::string(start) + ", start " + std::to_string(number));
    HANDLE running = phone_test::open_reader_process();
    ASSERT_NE(running, nullptr) << "a reader runs before Quit";
    EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
    after("key softleft");
    after("key softright");
    EXPECT_EQ(after("key down"), phone_test::list_row_said("close the reader", 2, 2));
    play("key enter\n");
    if (reader_window_in_front()) play("key enter\n");  // the question, where it is shown: Yes
    EXPECT_EQ(WaitForSingleObject(running, 20000), WAIT_OBJECT_0) << "Quit ends the reader";
    CloseHandle(running);
    heard();
    EXPECT_TRUE(after("key down").empty()) << "no reader speaks after Quit";
    phone::Scenario scenario = phone::parse_scenario(std::string(start) + "\n");
    bool started = player_->play(scenario);
    std::vector<std::string> first = heard();
    std::vector<std::string> moved = after("key up");
    bool speaks = started && !moved.empty() && moved.front() == phone_test::selected_contact();
    std::cout << "start " << number << ": " << start << ": started " << started << ", heard " << joined(first)
              << ", Up " << joined(moved) << std::endl;
    ASSERT_TRUE(started) << whole_log();
    EXPECT_FALSE(first.empty()) << "the reader speaks as it starts again";
    EXPECT_TRUE(speaks) << "the contacts list's Up is said with the row it reaches: " << shown(moved);
  }
}

// The reader key's mode closes two seconds (the installed command timeout) after the last
// command run in it, each command starting the time anew, and five seconds (the key timeout)
// after it opened when no key follows.
TEST_F(UserGuideKeys, TheReaderKeysModeClosesAfterTheTimeoutsFromTheLastCommand) {
  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  after("key home");
  play("wait 4000\n");
  EXPECT_EQ(hotkey_mode(), static_cast<long>(MODE_READER_KEY)) << "open four seconds after it opened";
  play("wait 1200\n");
  EXPECT_EQ(hotkey_mode(), static_cast<long>(MODE_NORMAL)) << "closed five seconds after it opened";
  after("key home");
  EXPECT_EQ(after("key 1"), std::vector<std::string>{"Anna Berger"}) << "Say focus";
  EXPECT_EQ(hotkey_mode(), static_cast<long>(MODE_NORMAL)) << "a single command leaves the mode";
  after("key home");
  EXPECT_EQ(after("key 8"), std::vector<std::string>{"Anna Berger"}) << "History replay";
  EXPECT_EQ(hotkey_mode(), static_cast<long>(MODE_READER_KEY)) << "open after a step through the history";
  EXPECT_EQ(after("key 8"), std::vector<std::string>{"Anna Berger"}) << "History replay, in the mode";
  play("wait 2200\n");
  EXPECT_EQ(hotkey_mode(), static_cast<long>(MODE_NORMAL)) << "closed two seconds after the last command";
  EXPECT_EQ(after("key 2"), std::vector<std::string>{"2"}) << "the digit goes to the list again";
}

// The spoken history holds what was said in order: the focus, then what the reader key's
// commands said; 7 steps to the older one at a time and stays at the oldest, 9 back to the
// newer and stays at the newest.
TEST_F(UserGuideKeys, HistoryStepsThroughWhatWasSaidOneAtATime) {
  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  EXPECT_EQ(after("key down"), phone_test::list_row_said("Ben Carter", 2, 10));
  // Each single command leaves the reader key's mode: the reader key opens it for the next.
  after("key home");
  EXPECT_EQ(after("key 1"), std::vector<std::string>{"Ben Carter"});
  after("key home");
  EXPECT_EQ(after("key 2"), std::vector<std::string>{"Contacts"});
  after("key home");
  std::vector<std::string> time = after("key 3");
  ASSERT_EQ(time.size(), 1u) << "the time";
  after("key home");
  const std::vector<std::pair<const char*, std::string>> steps = {
      {"7", "Contacts"}, {"7", "Ben Carter"}, {"7", "Ben Carter 2 of 10 selected"},
      {"9", "Ben Carter"}, {"9", "Contacts"}, {"9", time.front()}, {"9", time.front()},
      {"8", time.front()},
  };
  for (const auto& [key, said] : steps) {
    SCOPED_TRACE(std::string("key ") + key);
    EXPECT_EQ(after(std::string("key ") + key), std::vector<std::string>{said});
  }
}

// Inside the reader menu the reader key is the menu's Home: back to the first page, on the row
// that led away from it, not the reader key's mode.
TEST_F(UserGuideKeys, HomeInTheReaderMenuGoesToItsFirstPage) {
  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  after("key home");
  EXPECT_EQ(after("key softleft"), (std::vector<std::string>{"Screen reader", "1", "speech"}));
  after("key 5");
  EXPECT_EQ(after("key home"), (std::vector<std::string>{"5", "reading"}));
  EXPECT_EQ(hotkey_mode(), static_cast<long>(MODE_NORMAL)) << "no key mode over the menu";
  EXPECT_EQ(after("key down"), (std::vector<std::string>{"6", "keys and timing"}));
}


// Closing the window in front (the extended keys' star, a keyboard's Alt+Enter) closes the
// program at its title bar's close button and the home screen is said; over the reader menu,
// on a page below the first, it closes the whole menu and the program behind it is said, not
// a row of the menu tapped; over the elements list it closes the list.
TEST_F(UserGuideKeys, CloseTheWindowInFrontClosesTheProgramTheReaderMenuAndTheElementsList) {
  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  after("key home");
  after("key up");
  std::vector<std::string> closed = after("key star");
  EXPECT_FALSE(running(u"contacts.exe")) << "the contacts list is closed";
  EXPECT_TRUE(holds(closed, "Home")) << "the home screen is said: " << shown(closed);

  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  after("key home");
  EXPECT_EQ(after("key softleft"), (std::vector<std::string>{"Screen reader", "1", "speech"}));
  after("key 5");
  std::vector<std::string> behind = after("hold alt\nkey enter\nrelease alt\n");
  EXPECT_FALSE(reader_window_in_front()) << "the reader menu is closed";
  EXPECT_TRUE(running(u"contacts.exe")) << "the program behind the menu stays";
  ASSERT_FALSE(behind.empty());
  EXPECT_EQ(behind.front(), "Contacts") << "the program behind the menu is said: " << shown(behind);
  EXPECT_FALSE(holds(behind, "speech off")) << "no row of the menu was chosen";
  close_running(u"contacts.exe");
  heard();

  play("start \\Windows\\settings.exe\nsaid 10000\n");
  heard();
  after("key home");
  std::vector<std::string> list = after("key softright");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), "Elements list");
  std::vector<std::string> sound = after("hold alt\nkey enter\nrelease alt\n");
  EXPECT_FALSE(reader_window_in_front()) << "the elements list is closed";
  EXPECT_EQ(sound, (std::vector<std::string>{"Sound", "Vibrate", "check box checked"}));
}

// The device services pop-up of the extended keys' right soft key: opening it says its first
// row without the sticky mode the key passes through ("Control"), and every row Down and Up
// reach is said as the first is, with its place and its selection.
TEST_F(UserGuideKeys, TheDeviceServicesPopUpSaysEveryRowAlike) {
  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  after("key home");
  after("key up");
  EXPECT_EQ(after("key softright"), phone_test::list_row_said("Reader menu", 1, 7));
  EXPECT_EQ(after("key down"), phone_test::list_row_said("Running programs", 2, 7));
  EXPECT_EQ(after("key down"), phone_test::list_row_said("Keyboard settings", 3, 7));
  EXPECT_EQ(after("key up"), phone_test::list_row_said("Running programs", 2, 7));
  std::vector<std::string> closed = after("key back");
  ASSERT_FALSE(closed.empty());
  EXPECT_EQ(closed.front(), "Contacts") << "Back closes the pop-up: " << shown(closed);
}

// The reading cursor taken with Enter in the reader key's mode starts on the focus, the list's
// highlighted row, as the guide says, not at the window's top; Down then reads on from the row
// below it.
TEST_F(UserGuideKeys, TheReadingCursorStartsOnTheFocus) {
  play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n");
  heard();
  after("key down");
  after("key home");
  std::vector<std::string> taken = after("key enter");
  std::cout << "reading cursor taken: " << joined(taken) << std::endl;
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.front(), "reading cursor");
  EXPECT_EQ(hotkey_mode(), static_cast<long>(MODE_READING_CURSOR));
  EXPECT_TRUE(holds(taken, "Ben Carter")) << shown(taken);
  for (const char* elsewhere : {"Contacts", "Anna Berger", "Clara Dunn"})
    EXPECT_FALSE(holds(taken, elsewhere)) << "not the window's top: " << shown(taken);
  std::vector<std::string> next = after("key down");
  std::cout << "then down: " << joined(next) << std::endl;
  EXPECT_EQ(phone_test::line_reached(next), "Clara Dunn") << shown(next);
}

}  // namespace
