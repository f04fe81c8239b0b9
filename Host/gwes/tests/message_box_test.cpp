// Scripted message boxes: the answers, and the record of every box (owner, text, caption,
// full style word, answer) that keeps only its most recent entries.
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

}  // namespace
