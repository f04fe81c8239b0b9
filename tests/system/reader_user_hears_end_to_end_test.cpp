// What a user hears, step by step, over every sample application and the shell: opening each,
// its keys, typing, Back, a window closed over another, the reader's title and focus keys, and
// speech off and on. Each row is a scenario step, the words that must come in that order (other
// words may come between them) and the words that must not come at all.
#include <algorithm>
#include <string>
#include <vector>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

struct HeardStep {
  const char* step;
  std::vector<std::string> in_order;
  std::vector<std::string> never;
  // Where not empty: what the speech engine receives for the step's focus, one after another
  // with nothing between (its texts, its spelling switches and the start of synthesis).
  std::vector<std::string> engine = {};
};

// The engine's calls for a highlighted agenda row: the time whole (the engine reads it as
// numbers) and the subject, one plain text started by one synthesis, never spelled.
std::vector<std::string> engine_for_row(const char* hours, const char* minutes,
                                        const char* subject) {
  std::string row = std::string(hours) + ":" + minutes + " " + subject;
  return {"eciAddText(#1, \"" + row + "\")", "eciSynthesize(#1)"};
}

const HeardStep steps[] = {
    // The agenda: its title once, then the highlighted row whole, time and subject.
    {"start \\Program Files\\Agenda\\agenda.exe", {"Agenda", "09:00 Team meeting"}, {"no focus"},
     engine_for_row("09", "00", "Team meeting")},
    {"key down", {"12:30 Lunch with Ben"}, {"Agenda", "09:00 Team meeting"},
     engine_for_row("12", "30", "Lunch with Ben")},
    {"key down", {"15:00 Dentist"}, {"Agenda", "12:30 Lunch with Ben"},
     engine_for_row("15", "00", "Dentist")},
    // The viewer over the agenda: its title once, then its first line.
    {"start \\Program Files\\Viewer\\viewer.exe", {"Flood report", "Line ", "1"}, {"no focus", "Agenda"}},
    // Closing it gives the agenda back: its title and its highlighted row.
    {"key back", {"Agenda", "15:00 Dentist"}, {"no focus", "Flood report"},
     engine_for_row("15", "00", "Dentist")},
    // Back closes the agenda: the home screen says its title and text.
    {"key back", {"Home", "Running applications:", "none"}, {"no focus", "Agenda"}},
    // The contacts list: its title once, the highlighted name.
    {"start \\Program Files\\Contacts\\contacts.exe", {"Contacts", "Anna Berger"}, {"no focus"}},
    // Up on the first row moves nothing: the row again as when it was reached, not the list's
    // title nor a late count.
    {"key up", {"Anna Berger", "1", "of", "10", "selected"}, {"Contacts", "items", "no focus"}},
    {"key down", {"Ben Carter"}, {"Contacts", "items", "no focus"}},
    // The reader's keys: the key mode, the window title (2), the focus (1); each command leaves
    // the mode, which the reader key opens again for the next.
    {"key home", {"Smart keys mode."}, {}},
    {"key 2", {"Contacts"}, {"no focus"}},
    {"key home", {"Smart keys mode."}, {}},
    {"key 1", {"Ben Carter"}, {"no focus"}},
    // Speech off: nothing is said until speech is on again.
    {"key home", {"Smart keys mode."}, {}},
    {"key 0", {"speech off"}, {}},
    {"key down", {}, {"Clara Dunn", "Ben Carter"}},
    {"key home", {}, {"Smart keys mode."}},
    {"key 0", {"speech on"}, {}},
    {"key down", {"David Ellis"}, {"Clara Dunn"}},
    // The reader key twice hands Home on: the home screen with the contacts running.
    {"key home", {"Smart keys mode."}, {}},
    {"key home", {"Home", "Running applications:", "Contacts"}, {"no focus"}},
    // The sound settings over the home screen, and Back from them.
    {"start \\Windows\\settings.exe", {"Sound"}, {"no focus"}},
    {"key back", {"Home"}, {"no focus", "Sound"}},
    // The message editor: its title once, its caret's line; a typed digit is said; Up reads
    // the line above; Back deletes the typed digit.
    {"start \\Program Files\\Messages\\messages.exe", {"New message", "Bring the map."}, {"no focus"}},
    {"key 2", {"2"}, {"New message", "no focus"}},
    {"key up", {"See you at eight."}, {"New message", "no focus"}},
    {"key down", {}, {"New message", "no focus"}},
};

// True when `wanted` occurs in `lines` in this order, other lines allowed between.
bool in_order(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& text : wanted) {
    at = std::find(at, lines.end(), text);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

// True when `wanted` occurs in `lines` whole, one after another.
bool contiguous(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

// The engine calls that carry what is said: texts (without the word break a text may start
// with), the spelling switch and synthesis starts.
std::vector<std::string> engine_speech_calls() {
  std::vector<std::string> kept;
  const std::string spaced = "eciAddText(#1, \" ";
  for (std::string call : host::speech_engine::take_calls()) {
    if (call.starts_with(spaced)) call.erase(spaced.size() - 1, 1);
    if (call.starts_with("eciAddText") || call.starts_with("eciSynthesize") ||
        call.find("eciSetParam(#1, 2, ") == 0)
      kept.push_back(call);
  }
  return kept;
}

size_t count_of(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

TEST_F(ReaderOnThePhone, EachStepOverTheSampleApplicationsAndTheShellSaysWhatTheUserMustHear) {
  readers_lines(spoken());  // the start-up's speech is over
  int row = 0;
  for (const HeardStep& s : steps) {
    ++row;
    host::speech_engine::record_calls(true);
    std::vector<std::string> said = after(s.step);
    std::vector<std::string> engine = engine_speech_calls();
    host::speech_engine::record_calls(false);
    std::string where = "row " + std::to_string(row) + " \"" + s.step + "\": expected " +
                        testing::PrintToString(s.in_order) + ", said " + testing::PrintToString(said);
    EXPECT_TRUE(in_order(said, s.in_order)) << where;
    if (!s.engine.empty()) {
      EXPECT_TRUE(contiguous(engine, s.engine))
          << "row " << row << " \"" << s.step << "\": the engine was to receive "
          << testing::PrintToString(s.engine) << ", received " << testing::PrintToString(engine);
    }
    for (const std::string& word : s.never) EXPECT_EQ(count_of(said, word), 0u) << "\"" << word << "\" in " << where;
    // A window's title is said once.
    for (const char* title : {"Agenda", "Contacts", "Flood report", "Sound", "New message", "Home"})
      EXPECT_LE(count_of(said, title), 1u) << "\"" << title << "\" twice in " << where;
  }
}

}  // namespace
