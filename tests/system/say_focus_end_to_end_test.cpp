// Say focus (the reader key, then 1) on the booted phone, in the phone's own programs as a new
// user meets them: it says what the focus's announcement said when the focus was reached, in a
// row a program draws itself on its window (the agenda), in a text field (the message editor)
// and on a check box (the sound settings).
#include "reader_on_the_phone.h"
#include "reader_process_call.h"

namespace {

using phone_test::ReaderOnThePhone;

constexpr DWORD MODE_NORMAL = 0;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// Runs in the reader's process: its hot-key mode.
DWORD hotkey_mode_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  using ModeExport = DWORD (*)();
  auto mode = reinterpret_cast<ModeExport>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(nullptr), "sayro_hotkey_mode")));
  if (mode == nullptr) return 0;
  *static_cast<DWORD*>(argument) = mode();
  return 1;
}

long hotkey_mode() {
  HANDLE reader = phone_test::open_reader_process();
  if (reader == nullptr) return -1;
  DWORD mode = 0;
  bool called = phone_test::call_in(reader, hotkey_mode_in_reader_process, &mode);
  CloseHandle(reader);
  return called ? static_cast<long>(mode) : -1;
}

struct SayFocus : ReaderOnThePhone {
  // The reader key, then 1: the mode's word, then what say focus says. The program's keys act
  // again once the reader key's mode has closed.
  std::vector<std::string> say_focus() {
    std::vector<std::string> mode = after("key home");
    EXPECT_EQ(mode, std::vector<std::string>{"Smart keys mode."}) << shown(mode);
    std::vector<std::string> said = after("key 1");
    EXPECT_TRUE(wait_until([] { return hotkey_mode() == MODE_NORMAL; }, 5000)) << "the reader key's mode closed";
    return said;
  }
};

// Down, Down to "15:00 Dentist", then say focus says the row again, as Down said it: its time
// and subject, without the window's title or its other rows; and the first row, as the opening
// said it.
TEST_F(SayFocus, InTheAgendaItSaysTheHighlightedRow) {
  std::vector<std::string> opened = after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_EQ(opened, (std::vector<std::string>{"Agenda", "09:00 Team meeting"})) << shown(opened);
  EXPECT_EQ(after("key down"), std::vector<std::string>{"12:30 Lunch with Ben"});
  EXPECT_EQ(after("key down"), std::vector<std::string>{"15:00 Dentist"});
  std::vector<std::string> said = say_focus();
  EXPECT_EQ(said, std::vector<std::string>{"15:00 Dentist"}) << shown(said);
  EXPECT_EQ(after("key up"), std::vector<std::string>{"12:30 Lunch with Ben"});
  EXPECT_EQ(after("key up"), std::vector<std::string>{"09:00 Team meeting"});
  said = say_focus();
  EXPECT_EQ(said, std::vector<std::string>{"09:00 Team meeting"}) << shown(said);
}

// In the message editor the caret stands at the end of the draft's last line: say focus says
// that line; on the recipient's line, the recipient.
TEST_F(SayFocus, InTheMessageEditorItSaysTheCaretsLine) {
  std::vector<std::string> opened = after_opening("start \\Program Files\\Messages\\messages.exe");
  EXPECT_TRUE(holds(opened, "Bring the map.")) << shown(opened);
  std::vector<std::string> said = say_focus();
  EXPECT_EQ(said, std::vector<std::string>{"Bring the map."}) << shown(said);
  after("key up");
  EXPECT_TRUE(holds(after("key up"), "Anna Berger"));
  said = say_focus();
  EXPECT_EQ(said, std::vector<std::string>{"Anna Berger"}) << shown(said);
}

// On the sound settings' check boxes say focus says the focused box, first and second, with its
// state.
TEST_F(SayFocus, InTheSoundSettingsItSaysTheFocusedCheckBox) {
  std::vector<std::string> opened = after_opening("start \\Windows\\settings.exe");
  EXPECT_TRUE(holds(opened, "Vibrate")) << shown(opened);
  std::vector<std::string> said = say_focus();
  EXPECT_TRUE(!said.empty() && said.front() == "Vibrate") << shown(said);
  EXPECT_TRUE(holds(after("key down"), "Key clicks"));
  said = say_focus();
  EXPECT_TRUE(!said.empty() && said.front() == "Key clicks") << shown(said);
}

}  // namespace
