// Every key of the user's guide in every place where the guide says it applies: the guide's key
// tables (docs/user-guide.md, read as the test starts) each name their places on an "Applies in:"
// line, and each row's every key is pressed in each of them, on the phone as the run command
// installs it, as a new user reaches the place: the program started through the shell, then the
// keys a user presses, a user's pace apart (the answer heard, then 300 ms). The table's own mode
// is opened by its keys and the row's key pressed at once after their answer. A cell holds when:
//   - what is said is what the guide says: its quoted words; where it names only a kind ("the
//     focused row", "the window that comes to the front"), words that the screen shows after the
//     key (the off-screen model's text or the window's title); no line said twice; the hot-key
//     mode after the key as the guide says;
//   - the first word comes within 100 ms of the phone's clock after the key, unless the guide
//     says nothing is heard;
//   - no key is named by a name the phone does not print on it ("F1", "Escape", "key 3C");
//   - the user can leave what the key reached: Back (at most four times) or the reader key
//     twice leads to the place's program or the home screen, and a window reached is said.
// Each cell is printed as "cell | row | place | keys | the guide says | heard | result", each
// place is a test of its own (a CTest part each), and a place's failing cells are listed at its
// end.
#include "user_guide_play.h"

#include <cctype>
#include <regex>

#include "model_view.h"

namespace {

using namespace phone_test;

// A place of the guide's "Applies in:" lines, as a new user reaches it.
struct Place {
  const char* part;        // the test's name for it
  const char* guide_name;  // as the guide names it
  std::vector<std::string> program;  // the program's start, as the shell starts it
  std::vector<std::string> keys;     // the keys the user then presses
};

const char* const CONTACTS = "start \\Program Files\\Contacts\\contacts.exe";

const Place PLACES[] = {
    {"home_screen", "the home screen", {}, {}},
    {"contacts", "the contacts list", {CONTACTS}, {}},
    {"agenda", "the agenda", {"start \\Program Files\\Agenda\\agenda.exe"}, {}},
    {"message_text", "the message editor's text", {"start \\Program Files\\Messages\\messages.exe"}, {}},
    {"message_recipient", "the message editor's recipient line", {"start \\Program Files\\Messages\\messages.exe"},
     {"up", "up"}},
    {"sound_settings", "the sound settings", {"start \\Windows\\settings.exe"}, {}},
    {"viewer", "the document viewer", {"start \\Program Files\\Viewer\\viewer.exe"}, {}},
    {"news_opened", "a web page just opened", {"start \\Windows\\browser.exe http://news/", "page 30000"}, {}},
    {"club_opened", "a web page just opened", {"start \\Windows\\browser.exe http://verein/", "page 30000"}, {}},
    {"news_cursor", "a web page with the reading cursor", {"start \\Windows\\browser.exe http://news/", "page 30000"},
     {"home", "enter"}},
    {"club_cursor", "a web page with the reading cursor",
     {"start \\Windows\\browser.exe http://verein/", "page 30000"}, {"home", "enter"}},
    {"menu_first_page", "the reader menu's first page", {CONTACTS}, {"home", "softleft"}},
    {"menu_choice_page", "a choice page of the reader menu", {CONTACTS}, {"home", "softleft", "2"}},
    {"message_box", "a message box", {CONTACTS}, {"home", "softleft", "softright", "enter"}},
    {"elements_list", "the elements list", {"start \\Windows\\settings.exe"}, {"home", "softright"}},
    {"dial", "a dial", {CONTACTS}, {"home", "4"}},
};

// The keys that open a table's mode from a place where the table applies.
std::vector<std::string> entry_keys(const std::string& table) {
  if (table.starts_with("The reader key's mode")) return {"home"};
  if (table.starts_with("The extended keys")) return {"home", "up"};
  return {};
}

// ---- Judging what is said ----

// Letters and digits alone, in lower case: text as compared with the screen.
std::string folded(const std::string& text) {
  std::string out;
  for (unsigned char c : text)
    if (std::isalnum(c) || c >= 0x80) out += static_cast<char>(std::tolower(c));
  return out;
}

// Words that name a kind, a state, a place or a mode, never a text of the screen.
bool names_no_text(const std::string& line) {
  static const char* const words[] = {
      "link", "heading", "edit", "password edit", "multi-line edit", "button", "drop down list", "list box",
      "check box checked", "check box not checked", "radio button selected", "radio button not selected",
      "list item", "selected", "not selected", "of", "default", "reading cursor", "application", "Smart keys mode.",
      "Extended keys mode.", "read only", "items", "elements", "end of page", "end of document"};
  if (std::any_of(std::begin(words), std::end(words), [&line](const char* word) { return line == word; }))
    return true;
  return folded(line).size() < 3 || line.find_first_not_of("0123456789 ") == std::string::npos;
}

// The text the screen shows, folded: the off-screen model's lines and the front window's title,
// each line apart ("|") and all run together (a text the screen wraps over two lines).
std::string screen_text() {
  std::string apart, together;
  for (const std::string& line : phone::model_lines()) {
    apart += folded(line) + "|";
    together += folded(line);
  }
  WCHAR title[256] = {};
  if (HWND front = GetForegroundWindow()) GetWindowTextW(front, title, 256);
  return apart + folded(narrow(title)) + "|" + together;
}

// Whether the guide's "what you hear" names a thing of the screen (a row, an element, a window)
// whose words it does not quote.
bool names_the_screen(const GuideRow& row) {
  for (const char* shown : {"row", "element", "line", "focus", "window", "page", "control", "home screen", "field"})
    if (row.hears.find(shown) != std::string::npos) return true;
  return false;
}

bool is_state(const std::string& line) {
  return line.starts_with("check box ") || line.starts_with("radio button ");
}

// Whether a line said is on the screen, or words the guide quotes for the row, or the new state
// the guide says is said.
bool shown_or_quoted(const std::string& line, const GuideRow& row, const std::string& screen) {
  if (row.hears.find("\"" + line + "\"") != std::string::npos) return true;
  if (is_state(line)) return row.hears.find("state") != std::string::npos;
  if (folded(line).empty() || (names_no_text(line) && !std::isdigit(static_cast<unsigned char>(line[0])))) return false;
  return screen.find(folded(line)) != std::string::npos;
}

// A key named by a name the phone does not print on it.
std::string foreign_key_name(const std::vector<std::string>& heard) {
  static const std::regex foreign(R"((^|[^A-Za-z0-9])(F([1-9]|1[0-2])|Escape|Esc|key [0-9A-Fa-f]{2}|VK_[A-Z]+)($|[^A-Za-z0-9]))");
  for (const std::string& line : heard)
    if (std::regex_search(line, foreign)) return line;
  return "";
}

// A line said twice in a row, where the guide does not quote it so.
std::string said_twice(const std::vector<std::string>& heard, const std::string& guide_hears) {
  for (size_t at = 1; at < heard.size(); ++at)
    if (heard[at] == heard[at - 1] && !names_no_text(heard[at]) &&
        guide_hears.find("\"" + heard[at] + "\", \"" + heard[at] + "\"") == std::string::npos)
      return heard[at];
  return "";
}

// Whether the guide promises one thing of the screen: a row, a line, an element, a character.
bool promises_one_thing(const GuideRow& row) {
  for (const char* one : {"Its text", "The focused row", "The line or element", "The character", "The highlighted row",
                          "The element", "The line reached", "The value"})
    if (row.hears.starts_with(one)) return true;
  return false;
}

// The guide's words for a row: its quoted words, silence, or words the screen shows; a clause
// that says nothing is heard ("nothing before any call") lets silence hold as well.
std::string guide_words_problem(const GuideRow& row, const std::vector<std::string>& heard, const std::string& screen) {
  GuideWords words = guide_words(row.hears);
  bool may_be_silent = false;
  for (std::string clause : guide_clauses(row.hears)) {
    clause = guide_trimmed(clause);
    if (clause.ends_with('.')) clause.pop_back();
    may_be_silent = may_be_silent || clause.starts_with("nothing") || clause.ends_with(" nothing");
  }
  if (may_be_silent && heard.empty()) return "";
  std::string problem = words_problem(words, heard);
  if (!problem.empty()) return problem;
  if (words.anything && names_the_screen(row)) {
    bool shown = std::any_of(heard.begin(), heard.end(),
                             [&](const std::string& line) { return shown_or_quoted(line, row, screen); });
    if (!shown) return "nothing said is on the screen (" + screen.substr(0, 160) + ")";
  }
  if (row.action != "Read continuously") {
    std::string twice = said_twice(heard, row.hears);
    if (!twice.empty()) return "\"" + twice + "\" said twice";
  }
  // One thing promised: at most the window's name besides it.
  long texts = std::count_if(heard.begin(), heard.end(), [](const std::string& line) { return !names_no_text(line); });
  if (promises_one_thing(row) && texts > 2)
    return "the guide promises one thing and " + std::to_string(texts) + " texts are said";
  return "";
}

// ---- One cell ----

struct Cell {
  std::vector<host::TranscriptLine> heard;
  std::vector<std::string> texts;
  std::string problem;  // "" when the cell holds
};

bool is_home_screen(HWND window) {
  WCHAR name[64] = {};
  return window != nullptr && GetClassNameW(window, name, 64) > 0 && narrow(name) == "DesktopExplorerWindow";
}

std::string window_name(HWND window) {
  WCHAR name[64] = {}, title[128] = {};
  if (window == nullptr) return "no window";
  GetClassNameW(window, name, 64);
  GetWindowTextW(window, title, 128);
  return narrow(name) + " \"" + narrow(title) + "\"";
}

class UserGuideMatrix : public UserGuideOnThePhone, public testing::WithParamInterface<std::string> {
 protected:
  // The place reached afresh: its program started and awaited, then the user's keys, each
  // answer heard and 300 ms let pass. The program's window is where the place's keys lead back.
  void reach(const Place& place) {
    fresh(place.program);
    program_window_ = GetForegroundWindow();
    for (const std::string& key : place.keys) {
      press(key);
      play("wait 300\n");
    }
  }

  bool left_to_the_program() {
    long mode = hotkey_mode();
    HWND front = GetForegroundWindow();
    return (mode == MODE_NORMAL || mode == MODE_READING_CURSOR) && !reader_window_in_front() &&
           (front == program_window_ || is_home_screen(front));
  }

  // Back, at most four times, then the reader key twice: the user reaches the place's program or
  // the home screen, and a window reached is said.
  std::string leave_problem() {
    for (int backs = 0; backs < 4 && !left_to_the_program(); ++backs) {
      HWND before = GetForegroundWindow();
      std::vector<std::string> said = press("back");
      HWND front = GetForegroundWindow();
      if (front != before && said.empty()) return "Back to " + window_name(front) + " said nothing";
    }
    if (left_to_the_program()) return "";
    press("home");
    play("wait 300\n");
    std::vector<std::string> said = press("home");
    if (!is_home_screen(GetForegroundWindow()))
      return "no way out: Back four times and the reader key twice leave " + window_name(GetForegroundWindow()) +
             " in front, hot-key mode " + std::to_string(hotkey_mode());
    if (!holds(said, "Home")) return "the home screen reached with the reader key twice, said " + joined(said);
    return "";
  }

  // The row's key pressed in the place, at once after the answer to its mode's keys.
  Cell play_cell(const Place& place, const GuideRow& row, const std::string& key) {
    reach(place);
    std::vector<std::string> entry = entry_keys(row.table);
    for (size_t at = 0; at < entry.size(); ++at) {
      press(entry[at]);
      if (at + 1 < entry.size()) play("wait 300\n");
    }
    Cell cell;
    long mode_before = hotkey_mode();
    // A chord's time runs from its key, pressed under the modifier already held.
    std::string lead = chord_lead_steps(key);
    if (!lead.empty()) play(lead);
    DWORD pressed = GetTickCount();
    play(chord_key_steps(key));
    long mode = hotkey_mode();
    cell.heard = heard_lines();
    for (const host::TranscriptLine& line : cell.heard) cell.texts.push_back(line.text);
    std::string screen = screen_text();
    cell.problem = guide_words_problem(row, cell.texts, screen);
    if (cell.problem.empty()) cell.problem = mode_problem(row, mode_before, mode);
    if (cell.problem.empty() && !cell.heard.empty()) {
      long first_ms = static_cast<long>(cell.heard.front().time_ms - pressed);
      if (first_ms > 100) cell.problem = "the first word " + std::to_string(first_ms) + " ms after the key";
    }
    if (cell.problem.empty()) {
      std::string foreign = foreign_key_name(cell.texts);
      if (!foreign.empty()) cell.problem = "a key named as the phone does not name it: \"" + foreign + "\"";
    }
    std::string leaving = leave_problem();
    if (cell.problem.empty()) cell.problem = leaving;
    std::vector<std::string> undo_keys = place.keys;
    undo_keys.insert(undo_keys.end(), entry.begin(), entry.end());
    if (row.table.starts_with("The dials")) undo_lasting_change(row, undo_keys);
    else undo_lasting_change(row, entry);
    return cell;
  }

  HWND program_window_ = nullptr;
};

const Place& place_of(const std::string& part) {
  for (const Place& place : PLACES)
    if (part == place.part) return place;
  return PLACES[0];
}

std::vector<std::string> place_parts() {
  std::vector<std::string> parts;
  for (const Place& place : PLACES) parts.push_back(place.part);
  return parts;
}

TEST_P(UserGuideMatrix, EveryRowThatAppliesHereDoesAndSaysWhatTheGuideSays) {
  const Place& place = place_of(GetParam());
  std::vector<GuideRow> rows;
  for (const GuideRow& row : guide_rows(read_guide()))
    if (std::find(row.applies.begin(), row.applies.end(), place.guide_name) != row.applies.end()) rows.push_back(row);
  ASSERT_FALSE(rows.empty()) << "the guide names \"" << place.guide_name << "\" on no \"Applies in:\" line";
  std::vector<std::string> failing;
  int cells = 0;
  for (const GuideRow& row : rows) {
    for (const std::string& key : row.keys) {
      SCOPED_TRACE("docs/user-guide.md line " + std::to_string(row.line) + ", `" + key + "` in " + place.part);
      Cell cell = play_cell(place, row, key);
      ++cells;
      std::string keys;
      for (const std::string& step : entry_keys(row.table)) keys += step + " ";
      std::string line = "line " + std::to_string(row.line) + " " + row.table.substr(0, row.table.find(" (")) +
                         " | " + place.part + " | " + keys + key + " | " + row.hears + " | " + joined(cell.texts) +
                         " | " + (cell.problem.empty() ? "holds" : cell.problem);
      std::cout << "cell | " << line << std::endl;
      if (!cell.problem.empty()) failing.push_back(line);
      EXPECT_EQ(cell.problem, "") << "heard " << shown(cell.texts) << "; the guide: " << row.does << " / "
                                  << row.hears;
    }
  }
  std::cout << "place " << place.part << ": " << rows.size() << " rows, " << cells << " cells, " << failing.size()
            << " failing" << std::endl;
  for (const std::string& line : failing) std::cout << "failing cell | " << line << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Places, UserGuideMatrix, testing::ValuesIn(place_parts()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The judge of a cell, on answers made up for rows of the guide's form: each case a row's "what
// you hear", the lines heard, the screen's folded text, and the fault the judge must name ("" for
// none).
TEST(UserGuideMatrixJudge, NamesTheFaultOfAnAnswer) {
  struct Case {
    const char* hears;
    std::vector<std::string> heard;
    const char* screen;
    const char* fault;
  } const cases[] = {
      {"The focused row or control, e.g. \"Ben Carter\".", {"Anna Berger"}, "contacts|annaberger|", ""},
      {"The focused row or control, e.g. \"Ben Carter\".", {"no focus"}, "home|runningapplications|",
       "nothing said is on the screen"},
      {"The focused row or control, e.g. \"Ben Carter\".", {}, "contacts|", "the guide says something is heard"},
      {"Nothing.", {"Left"}, "contacts|", "the guide says nothing is heard"},
      {"\"last caller number\", the number; nothing before any call.", {}, "contacts|", ""},
      {"\"battery\", \"100\", \"percent\", \"signal strength\", \"50\", \"percent\".",
       {"battery", "100", "percent", "signal strength", "50", "percent"}, "contacts|", ""},
      {"Its text and kind, e.g. \"Weather details\", \"link\".", {"reading cursor", "Vibrate", "Vibrate"},
       "sound|vibrate|", "\"Vibrate\" said twice"},
      {"Its text and kind, e.g. \"Weather details\", \"link\".",
       {"reading cursor", "Anna Berger", "Ben Carter", "Clara Dunn"}, "annaberger|bencarter|claradunn|",
       "the guide promises one thing and 3 texts are said"},
      {"The line or element reached.", {"Rain is expected this", "afternoon.", "link"},
       "rainisexpectedthis|afternoon|rainisexpectedthisafternoon", ""},
      {"The element's new state, e.g. \"Key clicks\", \"check box checked\".", {"check box not checked"},
       "sound|", ""},
      {"That row, e.g. \"5\", \"reading\"; on the first page nothing.", {}, "screenreader|", ""},
  };
  for (const Case& c : cases) {
    GuideRow row;
    row.hears = c.hears;
    std::string fault = guide_words_problem(row, c.heard, c.screen);
    EXPECT_TRUE(std::string(c.fault).empty() ? fault.empty() : fault.starts_with(c.fault))
        << c.hears << " / heard " << shown(c.heard) << ": " << fault;
  }
  EXPECT_EQ(foreign_key_name({"Down"}), "");
  EXPECT_EQ(foreign_key_name({"Find"}), "");
  EXPECT_EQ(foreign_key_name({"F1"}), "F1");
  EXPECT_EQ(foreign_key_name({"Control", "Escape"}), "Escape");
  EXPECT_EQ(foreign_key_name({"key 3C"}), "key 3C");
  // The first word's time runs from the key that acts: a chord's own key, under its modifier.
  EXPECT_EQ(chord_lead_steps("alt+enter"), "hold alt\n");
  EXPECT_EQ(chord_key_steps("alt+enter"), "key enter\nrelease alt\n");
  EXPECT_EQ(chord_lead_steps("softleft"), "");
  EXPECT_EQ(chord_key_steps("softleft"), "key softleft\n");
  EXPECT_EQ(key_steps("alt+a"), "hold alt\nkey a\nrelease alt\n");
}

// Every key table of the guide names where it applies, and every place it names is one this
// test reaches; every place is named by a table.
TEST(UserGuideMatrixPlaces, EveryKeyTableNamesPlacesThisTestReaches) {
  std::vector<GuideRow> rows = guide_rows(read_guide());
  ASSERT_FALSE(rows.empty());
  std::set<std::string> named;
  for (const GuideRow& row : rows) {
    EXPECT_FALSE(row.applies.empty()) << "line " << row.line << " (" << row.table << "): no \"Applies in:\" line";
    for (const std::string& name : row.applies) {
      named.insert(name);
      bool known = std::any_of(std::begin(PLACES), std::end(PLACES),
                               [&name](const Place& place) { return name == place.guide_name; });
      EXPECT_TRUE(known) << "line " << row.line << ": the guide names a place the test does not reach: " << name;
    }
  }
  for (const Place& place : PLACES) EXPECT_TRUE(named.contains(place.guide_name)) << place.guide_name;
}

}  // namespace
