// The phone actions on the phone: special commands posted to the reader window, as an Action's
// step or the maker's keyboard driver posts them. A key in sticky shift goes to the list and
// ends sticky shift with a word; sticky shift then Page Down pages the contacts list; the close command confirms a dialog with the caption OK button; the popup menu asks the
// keyboard driver for its configuration.
#include <host/popup_menu_script.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "reader_contract.h"
#include "reader_on_the_phone.h"
#include "test_record.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

using phone_test::narrow;
using phone_test::selected_contact;

class PhoneActionsOnThePhone : public ReaderOnThePhone {
 protected:
  // Puts a program of the build into the device's test folder.
  void install_test_program(const std::string& file) {
    std::ifstream built(host::testing::built_binaries() / file, std::ios::binary);
    std::ostringstream bytes;
    bytes << built.rdbuf();
    ASSERT_FALSE(bytes.str().empty()) << file;
    std::filesystem::create_directories(root_.path() / "Program Files/Tests");
    root_.write_file("Program Files/Tests/" + file, bytes.str());
  }
  // Posts a special command to the reader window and gives what the reader said after it.
  std::vector<std::string> after_command(DWORD command) {
    HWND reader = FindWindowW(u"Quorvel_wex95_reader", nullptr);
    EXPECT_NE(reader, nullptr);
    PostMessageW(reader, WM_READER_EVENT, RSIT_SPECIAL_COMMAND, static_cast<LPARAM>(command));
    return readers_lines(spoken());
  }
};

// The contacts list's selected row, 1 the first; 0 when none.
int selected_row() {
  HWND list = GetDlgItem(FindWindowW(u"ContactsList", nullptr), 100);
  return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) + 1;
}

TEST_F(PhoneActionsOnThePhone, StickyShiftPagesDownTheCloseCommandConfirmsAndThePopupMenuReachesTheDriver) {
  install_test_program("phone_actions_app.exe");
  readers_lines(spoken());  // the start-up's speech is over

  // Sticky shift, then Page Down: the list pages down and the new item is said.
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  ASSERT_EQ(selected_contact(), "Anna Berger");
  // Sticky shift, then a key that the list takes: its situation ends sticky shift with a word.
  std::vector<std::string> said = after_command(837);
  EXPECT_TRUE(holds(said, "sticky keys on")) << shown(said);
  said = after("key down");
  EXPECT_EQ(selected_contact(), "Ben Carter") << "the key went to the list";
  EXPECT_TRUE(holds(said, "sticky keys off")) << shown(said);
  EXPECT_TRUE(holds(said, "Ben Carter")) << shown(said);
  said = after("key up");
  EXPECT_FALSE(holds(said, "sticky keys off")) << "said once: " << shown(said);

  // Sticky shift, then its Page Down: the user hears the mode, then only the item the page brings.
  said = after_command(837);
  EXPECT_EQ(said, std::vector<std::string>{"sticky keys on"});
  said = after_command(834);
  std::string paged_to = selected_contact();
  EXPECT_NE(paged_to, "Anna Berger") << "the list paged down";
  EXPECT_NE(paged_to, "Ben Carter") << "by a page, not a row";
  EXPECT_EQ(said, phone_test::list_row_said(paged_to, selected_row(), 10)) << "the page key ends sticky shift quietly";
  said = after("key up");
  EXPECT_FALSE(said.empty()) << "the next key goes to the list as usual";

  // The close command on a dialog with the caption OK button: it closes, the notes are said.
  said = after_opening("start \\Program Files\\Tests\\phone_actions_app.exe");
  std::vector<std::string> more = readers_lines(spoken());
  said.insert(said.end(), more.begin(), more.end());
  EXPECT_TRUE(holds(said, "Details")) << shown(said);
  ASSERT_NE(FindWindowW(u"NotesDetails", nullptr), nullptr);
  said = after_command(796);
  EXPECT_EQ(FindWindowW(u"NotesDetails", nullptr), nullptr) << "IDOK closed the dialog";
  EXPECT_TRUE(holds(said, "Notes")) << shown(said);
  EXPECT_TRUE(holds(said, "Buy milk")) << shown(said);

  // The popup menu (second mode, then 836) with item 4: the keyboard driver gets its request.
  STARTUPINFOW startup{};
  PROCESS_INFORMATION driver_process{};
  ASSERT_TRUE(CreateProcessW(u"\\Program Files\\Tests\\phone_actions_app.exe", const_cast<WCHAR*>(u"driver"), nullptr,
                             nullptr, FALSE, 0, nullptr, nullptr, &startup, &driver_process));
  HWND driver = nullptr;
  for (int wait = 0; wait < 200 && driver == nullptr; ++wait) {
    Sleep(10);
    driver = FindWindowW(u"WCE_Quorvel Keyboard Driver", nullptr);
  }
  ASSERT_NE(driver, nullptr);
  host::take_popup_menu_calls();
  host::script_popup_menu_choices({4});
  after_command(838);
  after_command(836);
  EXPECT_EQ(host::take_popup_menu_calls().size(), 1u);
  WCHAR title[64] = {};
  GetWindowTextW(driver, title, 64);
  EXPECT_EQ(narrow(title), "configuration requests: 1");
  PostMessageW(driver, WM_CLOSE, 0, 0);
  WaitForSingleObject(driver_process.hProcess, 2000);
  CloseHandle(driver_process.hThread);
  CloseHandle(driver_process.hProcess);
}

}  // namespace
