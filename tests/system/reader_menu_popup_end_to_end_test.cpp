// The reader menu's right soft key on the phone: it opens the pop-up of About and Quit, whose
// items the reader says as each is highlighted, by the labels the English prompts give them;
// Back leaves the pop-up for the menu; Quit asks first with a box on the screen, said with its
// title, text and focused button, Right and Left move between its buttons, and Enter (its
// default, Yes) closes the menu and ends the reader in
// the order of its shutdown, the phone line closed last.
#include <host/call_trace.h>

#include "call_order.h"
#include "reader_on_the_phone.h"
#include "shipped_menu.h"

namespace {

using phone_test::CallThread;
using phone_test::ExpectedCall;
using phone_test::ReaderOnThePhone;
using phone_test::TracedProcess;

constexpr DWORD reader_end_limit_ms = 20000;
constexpr DWORD ABOUT_ITEM = 0x18;  // the pop-up's items take the labels of the menu items 24 and 26
constexpr DWORD QUIT_ITEM = 0x1a;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

TEST_F(ReaderOnThePhone, TheRightSoftKeyOpensThePopupWhoseItemsAreSaidAndQuitEndsTheReader) {
  const std::string about = phone_test::shipped_menu_name(ABOUT_ITEM);
  const std::string quit = phone_test::shipped_menu_name(QUIT_ITEM);
  ASSERT_EQ(about, "about");
  ASSERT_EQ(quit, "close the reader");
  readers_lines(spoken());
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key softleft"), (std::vector<std::string>{"Screen reader", "1", "speech"}));
  std::vector<std::string> opened = after("key softright");
  EXPECT_TRUE(holds(opened, about)) << shown(opened);
  EXPECT_FALSE(holds(opened, "About")) << "the resource's label is replaced: " << shown(opened);
  // The pop-up's rows are a list's rows: each said with its position and selection.
  EXPECT_EQ(after("key down"), phone_test::list_row_said(quit, 2, 2));
  EXPECT_EQ(after("key up"), phone_test::list_row_said(about, 1, 2));
  std::vector<std::string> left = after("key back");
  EXPECT_TRUE(holds(left, "speech")) << "back on the menu's row: " << shown(left);
  opened = after("key softright");
  EXPECT_TRUE(holds(opened, about)) << shown(opened);
  EXPECT_EQ(after("key down"), phone_test::list_row_said(quit, 2, 2));

  // Quit asks first: the question is a box on the screen, said by its title; Enter answers it
  // with its default button, Yes.
  std::vector<std::string> asked = after("key enter");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), "Close") << shown(asked);
  EXPECT_TRUE(holds(asked, "Close the screen reader?")) << "its text: " << shown(asked);
  const std::vector<std::string> yes = {"Yes", "default", "button"};
  ASSERT_GE(asked.size(), yes.size());
  EXPECT_EQ(std::vector<std::string>(asked.end() - static_cast<long>(yes.size()), asked.end()), yes)
      << "its focused button, last: " << shown(asked);
  // Right and Left move between its buttons, each said by its caption and kind.
  EXPECT_EQ(after("key right"), (std::vector<std::string>{"No", "button"}));
  EXPECT_EQ(after("key left"), yes);
  WCHAR question[64] = {};
  GetWindowTextW(GetForegroundWindow(), question, 64);
  EXPECT_EQ(std::u16string(question), u"Close") << "the question in front";

  HWND reader_window = FindWindowW(u"Quorvel_wex95_reader", nullptr);
  ASSERT_NE(reader_window, nullptr);
  TracedProcess reader{};
  reader.main_thread_id = GetWindowThreadProcessId(reader_window, &reader.process_id);
  HANDLE running_reader = OpenProcess(0, FALSE, reader.process_id);
  ASSERT_NE(running_reader, nullptr);
  host::set_call_trace(true);
  play(*player_, "key enter\n");
  ASSERT_EQ(WaitForSingleObject(running_reader, reader_end_limit_ms), WAIT_OBJECT_0) << "Quit ends the reader";
  DWORD code = 1;
  GetExitCodeProcess(running_reader, &code);
  CloseHandle(running_reader);
  std::vector<host::CallTraceEntry> trace = host::take_call_trace();
  host::set_call_trace(false);
  EXPECT_EQ(code, 0u) << "a normal end";
  const std::string reader_end = std::to_string(reader.process_id) + " 0";
  const ExpectedCall shutdown[] = {
      {"the reader stop: the hook thread told to stop", "PostThreadMessageW", " 1024 ", CallThread::main},
      {"the reader stop: the keyboard hook removed", "UnhookWindowsHookEx", "", CallThread::other},
      {"the reader stop: speech detached", "SendMessageW", "ZYMSERVER 1526 ", CallThread::main},
      {"the reader window destroyed", "DestroyWindow", "Quorvel_wex95_reader", CallThread::main},
      {"detection stopped", "PostMessageW", "Quorvel_osm_message_window 18 ", CallThread::main},
      {"the main window destroyed", "DestroyWindow", "WEX95_SCTRLWINDOW", CallThread::main},
      {"the phone line closed last", "lineShutdown", "", CallThread::main},
      {"the reader's end", "ExitProcess", reader_end.c_str(), CallThread::main},
  };
  EXPECT_EQ("", phone_test::check_call_order(trace, shutdown, reader));
  EXPECT_EQ(FindWindowW(u"Quorvel_wex95_reader", nullptr), nullptr) << "no reader window is left";
}

}  // namespace
