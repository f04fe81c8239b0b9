// Scripted message boxes: the answers, and the record of every box (owner, text, caption,
// full style word, answer) that keeps only its most recent entries; on the phone, a box shown
// with its title, text and buttons and answered by the keys.
#include "gwes_test_support.h"

#include <host/message_box_script.h>

#include <gtest/gtest.h>

#include <string>

using namespace gwes_test;

namespace {

class MessageBoxRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    host::script_message_box_answers({});
    host::take_message_box_calls();
  }
  void TearDown() override { host::script_message_box_answers({}); }
};

TEST_F(MessageBoxRecord, ScriptedYesNoBoxesAnswerInOrderAndRecordOwnerAndStyle) {
  HWND owner = make_window();
  const UINT question = MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND | MB_TOPMOST | MB_RTLREADING;
  host::script_message_box_answers({IDYES, IDNO});
  EXPECT_EQ(IDYES, MessageBoxW(owner, u"Restart the phone now?", u"Soft reset", question));
  EXPECT_EQ(IDNO, MessageBoxW(nullptr, u"Keep the settings?", u"Settings", MB_YESNO));

  auto calls = host::take_message_box_calls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(owner, calls[0].owner);
  EXPECT_EQ(u"Restart the phone now?", calls[0].text);
  EXPECT_EQ(u"Soft reset", calls[0].caption);
  EXPECT_EQ(question, calls[0].type) << "the whole style word, right-to-left bit included";
  EXPECT_EQ(IDYES, calls[0].answer);
  EXPECT_EQ(nullptr, calls[1].owner) << "a box without an owner works";
  EXPECT_EQ(IDNO, calls[1].answer);
  DestroyWindow(owner);
}

TEST_F(MessageBoxRecord, KeepsOnlyTheMostRecentBoxes) {
  const size_t asked = host::recorded_events_limit + 2;
  for (size_t i = 0; i < asked; ++i) {
    std::u16string text = u"box " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK);
  }
  auto calls = host::take_message_box_calls();
  ASSERT_EQ(host::recorded_events_limit, calls.size());
  EXPECT_EQ(u"box c", calls.front().text) << "the two oldest were dropped";
  EXPECT_TRUE(host::take_message_box_calls().empty()) << "taking the record empties it";
}

// A box shown on the phone runs on the caller's thread until a key answers it.
struct ShownBox {
  UINT type;
  int answer = 0;
};

DWORD WINAPI ask_shown_box(LPVOID parameter) {
  auto* box = static_cast<ShownBox*>(parameter);
  box->answer = MessageBoxW(nullptr, u"Close the screen reader?", u"Close", box->type);
  return 0;
}

// The shown box: the visible top-level window whose title is the caption.
HWND wait_for_box() {
  for (int tries = 0; tries < 2000; ++tries) {
    HWND box = FindWindowW(nullptr, u"Close");
    if (box != nullptr && IsWindowVisible(box)) return box;
    Sleep(1);
  }
  return nullptr;
}

std::u16string text_of(HWND window) {
  WCHAR text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

TEST_F(MessageBoxRecord, OnThePhoneTheBoxIsShownWithItsTextAndButtonsAndTheKeysAnswerIt) {
  host::show_message_boxes(true);
  struct Case {
    UINT type;
    std::vector<std::u16string> buttons;
    std::vector<WPARAM> keys;
    int answer;
  } cases[] = {
      {MB_YESNO, {u"Yes", u"No"}, {VK_RETURN}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {u"Yes", u"No"}, {VK_RETURN}, IDNO},
      {MB_YESNO, {u"Yes", u"No"}, {VK_RIGHT, VK_RETURN}, IDNO},
      {MB_YESNO, {u"Yes", u"No"}, {VK_ESCAPE}, IDNO},
      {MB_OKCANCEL, {u"OK", u"Cancel"}, {VK_ESCAPE}, IDCANCEL},
      {MB_OK, {u"OK"}, {VK_ESCAPE}, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", answer " << c.answer);
    ShownBox box{c.type};
    HANDLE thread = CreateThread(nullptr, 0, ask_shown_box, &box, 0, nullptr);
    HWND shown = wait_for_box();
    ASSERT_NE(shown, nullptr);
    std::vector<std::u16string> texts, buttons;
    for (HWND child = GetWindow(shown, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
      (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON ? buttons : texts).push_back(text_of(child));
    EXPECT_EQ(texts, std::vector<std::u16string>{u"Close the screen reader?"});
    EXPECT_EQ(buttons, c.buttons);
    RECT at{};
    GetWindowRect(shown, &at);
    EXPECT_GE(at.left, 0);
    EXPECT_LE(at.right, GetSystemMetrics(SM_CXSCREEN)) << "on the screen";
    for (WPARAM key : c.keys) {
      HWND focus = nullptr;
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      if (GetGUIThreadInfo(GetWindowThreadProcessId(shown, nullptr), &info)) focus = info.hwndFocus;
      PostMessageW(focus != nullptr ? focus : shown, WM_KEYDOWN, key, 0);
    }
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(box.answer, c.answer);
    EXPECT_FALSE(IsWindow(shown)) << "the box is gone";
  }
  host::show_message_boxes(false);
  auto calls = host::take_message_box_calls();
  ASSERT_EQ(calls.size(), std::size(cases));
  EXPECT_EQ(calls[0].answer, IDYES) << "the record holds the answer given by the keys";
}

}  // namespace
