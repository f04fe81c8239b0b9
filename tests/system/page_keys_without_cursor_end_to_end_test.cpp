// The page keys and the link moves as a new user meets them, with no reading cursor taken
// first, on the phone as the run command installs it: the extended keys' Enter (the reader key,
// Up, Enter) activates what the user is on and says what it reached, or the element again where
// nothing changes; the reader key's Left and Right and the extended Up and Down, which take the
// reading cursor, say "reading cursor" and one element, not a whole list and not a label twice,
// and once the cursor is taken go on from it: the next control, "end of page" past the last, the
// element again with none before it.
#include "installed_phone.h"

#include "test_record.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// One cell: the program started as a new user starts it, the keys that reach the place, then the
// keys played, each answered; the last key's whole answer.
struct Cell {
  const char* place;
  std::vector<std::string> reach;  // the program's start and the user's keys
  std::vector<std::string> keys;   // the keys played, from the reader key on
  std::vector<std::string> heard;  // exactly these lines after the last key
  bool closes;                     // Back then closes the program (not the message editor's text)
};

// Each step is followed by the reader's whole answer ("said").
class PageKeysOnThePhone : public phone_test::InstalledPhone {
 protected:
  std::vector<std::string> heard(const std::string& steps) {
    return InstalledPhone::heard(steps + "\nsaid 10000");
  }

  void play_cells(const std::vector<Cell>& cells);
};

constexpr const char* CONTACTS = "start \\Program Files\\Contacts\\contacts.exe";
constexpr const char* SETTINGS = "start \\Windows\\settings.exe";
constexpr const char* MESSAGES = "start \\Program Files\\Messages\\messages.exe";

void PageKeysOnThePhone::play_cells(const std::vector<Cell>& cells) {
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.place);
    for (const std::string& step : cell.reach) heard(step);
    std::vector<std::string> last;
    std::string keys;
    for (const std::string& key : cell.keys) {
      last = heard("key " + key);
      keys += key + " ";
    }
    std::printf("%s | %s| heard %s\n", cell.place, keys.c_str(), shown(last).c_str());
    EXPECT_EQ(last, cell.heard);
    if (cell.closes) heard("key back");
  }
}

// The extended keys' Enter with no reading cursor taken takes it on what the user is on, as the
// other page keys do, and activates it: where nothing changes (a list's row, an appointment, a
// line of text, a web page's text) the element is said after "reading cursor"; a check box says
// its new state; on a web page just opened the element is the page's first, said once. With the
// cursor taken, Enter acts on the cursor's element and says it, then what changed: the row below
// the focus is said and selected; the box clicked again says its label and its state.
TEST_F(PageKeysOnThePhone, TheExtendedEnterSaysWhatItActivated) {
  play_cells({
      {"contacts list", {CONTACTS}, {"home", "up", "enter"},
       {"reading cursor", "Anna Berger", "1", "of", "10", "selected"}, false},
      {"contacts list, the cursor moved down", {"key down"}, {"home", "up", "enter"}, {"Ben Carter", "selected"}, true},
      {"agenda", {"start \\Program Files\\Agenda\\agenda.exe"}, {"home", "up", "enter"},
       {"reading cursor", "09:00 Team meeting"}, true},
      {"sound settings", {SETTINGS}, {"home", "up", "enter"}, {"reading cursor", "check box not checked"}, false},
      {"sound settings, again", {}, {"home", "up", "enter"}, {"Vibrate", "check box checked"}, true},
      {"web page just opened", {"start \\Windows\\browser.exe http://news/\npage 30000"}, {"home", "up", "enter"},
       {"reading cursor", "Rain is expected this afternoon."}, false},
      {"web page, again", {}, {"home", "up", "enter"}, {"Rain is expected this afternoon."}, true},
      {"message editor's recipient line", {MESSAGES, "key up", "key up"}, {"home", "up", "enter"},
       {"reading cursor", "To:", "Anna Berger"}, false},
  });
}

// The moves that take the reading cursor outside a web page say "reading cursor" and one
// element, and go on from the cursor once it is taken: in the contacts list, whose only control
// is the list, the reader key's Right and Left find no other link or control and say the row,
// not the list row after row, then "end of page" past it and the row again before it; in the
// sound settings the reader key's Left (none before the first box) and the extended Up and Down
// (no heading in the window) say the box once, its label and state, not the label twice, and
// Right and Left step over the boxes and radio buttons, a box with its label once. The extended
// Enter in the message editor's text says the caret's line.
TEST_F(PageKeysOnThePhone, TheMovesThatTakeTheCursorSayOneElement) {
  play_cells({

      {"contacts list, right", {CONTACTS}, {"home", "right"},
       {"reading cursor", "Anna Berger", "1", "of", "10", "selected"}, false},
      {"contacts list, right again", {}, {"home", "right"}, {"end of page"}, false},
      {"contacts list, then left", {}, {"home", "left"}, {"Anna Berger", "1", "of", "10", "selected"}, true},
      {"contacts list, left", {CONTACTS}, {"home", "left"},
       {"reading cursor", "Anna Berger", "1", "of", "10", "selected"}, true},
      {"sound settings, left", {SETTINGS}, {"home", "left"}, {"reading cursor", "Vibrate", "check box checked"}, false},
      {"sound settings, left again", {}, {"home", "left"}, {"Vibrate", "check box checked"}, false},
      {"sound settings, then right", {}, {"home", "right"}, {"Key clicks", "check box not checked"}, false},
      {"sound settings, right again", {}, {"home", "right"}, {"Ring volume", "Quiet", "radio button not selected"},
       false},
      {"sound settings, then left", {}, {"home", "left"}, {"Key clicks", "check box not checked"}, false},
      {"sound settings, then extended down", {}, {"home", "up", "down"}, {"end of page"}, true},
      {"sound settings, extended up", {SETTINGS}, {"home", "up", "up"},
       {"reading cursor", "Vibrate", "check box checked"}, true},
      {"sound settings, extended down", {SETTINGS}, {"home", "up", "down"},
       {"reading cursor", "Vibrate", "check box checked"}, true},
      {"message editor's text", {MESSAGES}, {"home", "up", "enter"},
       {"reading cursor", "New message", "Bring the map."}, false},
  });
}

}  // namespace
