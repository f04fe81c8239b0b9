// The magnifier on the booted phone: it starts against the host's display driver answering its
// handshake through the interceptor, marks the contacts list's focused row with the focus
// highlight, pauses its pointer tracking while continuous reading runs, moves the focus
// highlight from control to control on the settings page, and its thread ends with the
// reader's "-q".
#include <host/display_settings.h>

#include <sstream>

#include <reader_contract.h>

#include "reader_on_the_phone.h"
#include "reader_process_call.h"
#include "settings_client_on_the_phone.h"

namespace {

constexpr WORD FIELD_FOCUS_HL_ON = 1943;
constexpr WORD FIELD_FOCUS_HL_SHAPE = 1945;
constexpr DWORD MAGNIFIER_DRIVER_VERSION = 6;
constexpr int CONTACTS_LIST_ID = 100;

class MagnifierOnThePhone : public phone_test::ReaderOnThePhone {
 protected:
  void SetUp() override {
    // The display driver plays a magnifying driver: it echoes the escape with version 6.
    host::set_escape_answer(MAGNIFIER_ESCAPE, host::EscapeAnswer{1, {MAGNIFIER_ESCAPE, MAGNIFIER_DRIVER_VERSION}});
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(phone_test::install_settings_client(root_));
  }
  void TearDown() override {
    ReaderOnThePhone::TearDown();
    host::clear_escape_answers();
  }
  std::string request(const std::string& numbers) { return phone_test::ask_reader(root_, numbers); }
};

std::string magnifier_state() {
  HANDLE reader = phone_test::open_reader_process();
  EXPECT_NE(reader, nullptr);
  if (reader == nullptr) return "";
  std::string text = phone_test::text_from_reader(reader, nullptr, "sayro_magnifier_state");
  CloseHandle(reader);
  return text;
}

// The line of the state that starts with `name`, without the name; empty when none.
std::string state_line(const std::string& state, const std::string& name) {
  std::istringstream lines(state);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
  return "";
}

// A control of a window of the class on the screen, as "left top right bottom".
std::string control_box(const char16_t* window_class, int id) {
  HWND control = GetDlgItem(FindWindowW(window_class, nullptr), id);
  EXPECT_NE(control, nullptr) << id;
  RECT box{};
  GetWindowRect(control, &box);
  return std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.right) + " " +
         std::to_string(box.bottom);
}

std::string contacts_list_box() { return control_box(u"ContactsList", CONTACTS_LIST_ID); }

// The contacts list's selected row on the screen, as "left top right bottom".
std::string contacts_focused_row() {
  HWND list = GetDlgItem(FindWindowW(u"ContactsList", nullptr), CONTACTS_LIST_ID);
  EXPECT_NE(list, nullptr);
  RECT row{};
  LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  EXPECT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&row)), LB_ERR);
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
  return std::to_string(row.left) + " " + std::to_string(row.top) + " " + std::to_string(row.right) + " " +
         std::to_string(row.bottom);
}

// Whether the tracking line becomes `value` within 3 s of the virtual clock.
bool tracking_becomes(const std::string& value) {
  for (int step = 0; step < 30; ++step) {
    if (state_line(magnifier_state(), "tracking") == value) return true;
    Sleep(100);
  }
  return false;
}

bool thread_exists(DWORD id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Thread32First(snapshot, &entry); more && !found; more = Thread32Next(snapshot, &entry))
    found = entry.th32ThreadID == id;
  CloseToolhelp32Snapshot(snapshot);
  return found;
}

TEST_F(MagnifierOnThePhone, TheFocusHighlightMarksTheListAndFollowsTheFocusAndTheThreadEndsWithTheReader) {
  readers_lines(spoken());
  std::string state = magnifier_state();
  EXPECT_EQ(state_line(state, "active"), "1") << state;
  DWORD thread = static_cast<DWORD>(std::stoul("0" + state_line(state, "thread")));
  ASSERT_NE(thread, 0u) << state;
  EXPECT_TRUE(thread_exists(thread));

  // The focus highlight on, as the rectangle itself (shape 0), set by another program.
  EXPECT_EQ(request(phone_test::set_byte_setting(FIELD_FOCUS_HL_ON, 1)), "0 1\n01\n");
  EXPECT_EQ(request("8 " + std::to_string(FIELD_FOCUS_HL_SHAPE) + " 4 0"), "0 4\n00000000\n");
  std::string before = state_line(magnifier_state(), "focus");
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  // A list's focus highlight marks the object in focus, its focused row, as the focus analysis
  // gives it; the row follows Down.
  std::string on_the_row = contacts_focused_row() + " shown";
  EXPECT_NE(before, on_the_row);
  EXPECT_NE(contacts_list_box() + " shown", on_the_row) << "the row, not the whole list box";
  EXPECT_EQ(state_line(magnifier_state(), "focus"), on_the_row);
  std::vector<std::string> heard = after("key down");
  EXPECT_TRUE(holds(heard, "Ben Carter")) << testing::PrintToString(heard);
  state = magnifier_state();
  std::string on_the_next_row = contacts_focused_row() + " shown";
  EXPECT_NE(on_the_next_row, on_the_row) << "Down moved the focus";
  EXPECT_EQ(state_line(state, "focus"), on_the_next_row) << state;

  // Continuous reading in the viewer pauses the pointer tracking and marks the word being
  // read; leaving it resumes the tracking.
  after("key back");
  after_opening("start \\Program Files\\Viewer\\viewer.exe");
  EXPECT_EQ(state_line(magnifier_state(), "tracking"), "1");
  heard = after("key home\nkey down");
  EXPECT_TRUE(holds(heard, "Smart keys mode.")) << testing::PrintToString(heard);
  state = magnifier_state();
  EXPECT_EQ(state_line(state, "tracking"), "0") << state;
  std::string word = state_line(state, "document word");
  EXPECT_TRUE(word.size() > 6 && word.substr(word.size() - 6) == " shown") << "the word being read: " << state;
  after("key back");
  EXPECT_TRUE(tracking_becomes("1")) << "the reading is left after its leave wait";

  // On the settings page the focus highlight follows the focus from control to control: after
  // each step it marks the focused control's rectangle.
  after("key back");
  struct Move {
    const char* step;
    int control;  // in focus after the step
    const char* heard;
  };
  const Move moves[] = {{"start \\Windows\\settings.exe", 301, "Vibrate"},
                        {"key down", 302, "Key clicks"},
                        {"key down", 303, "Quiet"}};
  for (const Move& move : moves) {
    SCOPED_TRACE(move.step);
    heard = after(move.step);
    EXPECT_TRUE(holds(heard, move.heard)) << testing::PrintToString(heard);
    state = magnifier_state();
    EXPECT_EQ(state_line(state, "focus"), control_box(u"SoundSettings", move.control) + " shown") << state;
  }

  phone::stop_reader();
  EXPECT_FALSE(thread_exists(thread)) << "the reader's stop ended the magnifier thread";
}

}  // namespace
