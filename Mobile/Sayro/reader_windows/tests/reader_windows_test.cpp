// The reader's shared windows: message boxes that end a running action wait first, and titles
// that the main window follows.
#include <gtest/gtest.h>

#include <host/message_box_script.h>

#include <string>

#include "reader_windows.h"

namespace {

int waits_ended = 0;

TEST(ReaderMessageBox, EndsTheActionWaitThenShowsTheBox) {
  host::take_message_box_calls();
  set_action_wait_ender([] { ++waits_ended; });
  host::script_message_box_answers({IDYES});
  EXPECT_EQ(reader_message_box(nullptr, u"Text", u"Title", MB_YESNO), IDYES);
  set_action_wait_ender(nullptr);
  EXPECT_EQ(waits_ended, 1);
  auto calls = host::take_message_box_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, u"Text");
  EXPECT_EQ(calls[0].caption, u"Title");
  EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_YESNO));
}

std::u16string text_of(HWND window) {
  WCHAR buffer[64] = {};
  GetWindowTextW(window, buffer, 64);
  return buffer;
}

TEST(WindowTitle, MainWindowFollowsTheActiveDialogOnly) {
  HWND main = CreateWindowExW(0, u"STATIC", u"Main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  HWND dialog = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  HWND other = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  reader_windows.main_window = main;
  active_dialog = dialog;
  set_window_title(other, u"Other");
  EXPECT_EQ(text_of(other), u"Other");
  EXPECT_EQ(text_of(main), u"Main");
  set_window_title(dialog, u"Options");
  EXPECT_EQ(text_of(main), u"Options");
  set_window_title(dialog, nullptr);
  EXPECT_EQ(text_of(dialog), u"");
  EXPECT_EQ(text_of(main), u"");
  active_dialog = nullptr;
  reader_windows.main_window = nullptr;
  DestroyWindow(other);
  DestroyWindow(dialog);
  DestroyWindow(main);
}

}  // namespace
