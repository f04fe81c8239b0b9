// Status items: what each says over the phone state, the refresh each asks for, and the
// download progress that leaves speech as it found it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "link_records.h"
#include "host/phone_model.h"
#include "operations_engine.h"
#include "options_fixture.h"
#include "phone_state.h"
#include "reader_state.h"
#include "status_items.h"

namespace {

int phone_refreshes = 0;
int power_refreshes = 0;

class StatusItems : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    saved_state = copy_state();
    for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) phone_state().word[i] = 0;
    for (int i = 0; i < PHONE_STATE_TEXTS; ++i) phone_state().text[i] = u"";
    OPERATIONS_ENGINE_LINKS links = operations_engine_links();
    links.update_phone_status = [] { ++phone_refreshes; };
    links.update_power_status = [] { ++power_refreshes; };
    set_operations_engine_links(&links);
    phone_refreshes = power_refreshes = 0;
  }
  void TearDown() override {
    set_operations_engine_links(nullptr);
    for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) phone_state().word[i] = saved_state.word[i];
    for (int i = 0; i < PHONE_STATE_TEXTS; ++i) phone_state().text[i] = saved_state.text[i];
    progress_percent = 0;
    OptionsTest::TearDown();
  }
  static PHONE_STATE copy_state() {
    PHONE_STATE copy;
    for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) copy.word[i] = phone_state().word[i];
    for (int i = 0; i < PHONE_STATE_TEXTS; ++i) copy.text[i] = phone_state().text[i];
    return copy;
  }
  static std::string say(DWORD item, int* result = nullptr) {
    UString u;
    int said = say_status_item(item, &u);
    if (result != nullptr) *result = said;
    return spoken(u);
  }
  PHONE_STATE saved_state;
};

TEST_F(StatusItems, EachItemFollowsItsWords) {
  struct Case {
    DWORD item;
    int word;
    int second;  // -1: none
    LONG second_value;
    std::string text;
  } cases[] = {
      {0, PS_MESSAGES_WAITING, -1, 0, "SYSTEM_STATUS_TYPE"},
      {1, PS_VOICE_MAIL_WAITING, -1, 0, "SYSTEM_STATUS_TYPE1"},
      {3, PS_CALL_CONNECTED, PS_CALL_PRESENT, 1, "SYSTEM_STATUS_TYPE3"},
      {6, PS_CALL_CONNECTED, PS_CALL_PRESENT, 0, "SYSTEM_STATUS_TYPE6"},
      {7, PS_AC_LINE, -1, 0, "SYSTEM_STATUS_TYPE7"},
      {10, PS_RADIO_OFF, -1, 0, "SYSTEM_STATUS_TYPEa"},
      {16, PS_REGISTERED, -1, 0, "SYSTEM_STATUS_TYPE10"},
      {18, PS_SIM_FAILED, -1, 0, "SYSTEM_STATUS_TYPE12"},
      {23, PS_DIALLING, -1, 0, "SYSTEM_STATUS_TYPE17"},
      {24, PS_LOCKED, -1, 0, "SYSTEM_STATUS_TYPE18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    if (c.second >= 0) phone_state().word[c.second] = c.second_value;
    int result = -1;
    EXPECT_EQ("", say(c.item, &result));
    EXPECT_EQ(0, result);
    phone_state().word[c.word] = 1;
    EXPECT_EQ(c.text, say(c.item, &result));
    EXPECT_EQ(1, result);
    phone_state().word[c.word] = 0;
    if (c.second >= 0) phone_state().word[c.second] = 0;
  }
  phone_state().word[PS_CALL_CONNECTED] = 1;
  phone_state().word[PS_CALL_PRESENT] = 1;
  EXPECT_EQ("", say(6));  // a connected call that is present is item 3's
  EXPECT_EQ("", say(26));
}

TEST_F(StatusItems, TheTextItemsFollowTheirTexts) {
  struct Case {
    DWORD item;
    PHONE_STATE_TEXT text;
    const char16_t* value;
    std::string said;
  } cases[] = {
      {19, PS_TEXT_OPERATOR_NAME, u"Tele", "SYSTEM_STATUS_TYPE13 Tele"},
      {20, PS_TEXT_CALLER_NUMBER, u"0123", "SYSTEM_STATUS_TYPE14 0123"},
      {21, PS_TEXT_CALLER_NAME, u"Ann", "SYSTEM_STATUS_TYPE15 Ann"},
      {22, PS_TEXT_PROFILE, u"Quiet", "SYSTEM_STATUS_TYPE16 Quiet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ("", say(c.item));
    phone_state().text[c.text] = c.value;
    EXPECT_EQ(c.said, say(c.item));
    phone_state().text[c.text] = u"";
  }
}

TEST_F(StatusItems, TheSignalStrengthNeedsAnOperatorAndAKnownLevel) {
  phone_state().word[PS_SIGNAL_PERCENT] = 70;
  EXPECT_EQ("", say(9));  // an empty operator says nothing
  phone_state().text[PS_TEXT_OPERATOR_NAME] = u"Tele";
  phone_state().word[PS_SIGNAL_PERCENT] = -1;
  EXPECT_EQ("", say(9));
  phone_state().word[PS_SIGNAL_PERCENT] = 70;
  EXPECT_EQ("SYSTEM_SIGNAL_STRENGTH A=70 B=0", say(9).substr(0, 31));
}

TEST_F(StatusItems, EachItemAsksForItsOwnRefresh) {
  say(0);
  say(13);
  EXPECT_EQ(2, phone_refreshes);
  EXPECT_EQ(0, power_refreshes);
  say(7);
  say(8);
  EXPECT_EQ(2, power_refreshes);
  say(17);
  say(18);
  say(25);
  EXPECT_EQ(2, phone_refreshes);
  EXPECT_EQ(2, power_refreshes);
}

TEST_F(StatusItems, AStatusItemIsAnItemOfItsOwn) {
  UString u;
  u.add_text(u"before", 0);
  phone_state().word[PS_MISSED_CALL] = 1;
  EXPECT_EQ(1, say_status_item(5, &u));
  u.add_text(u"after", 0);
  EXPECT_EQ("before SYSTEM_STATUS_TYPE5 after", spoken(u));
}

TEST_F(StatusItems, TheDownloadProgressIsSpokenAtOnceAndLeavesSpeechAsItFoundIt) {
  progress_percent = 42;
  for (bool speech_was_on : {true, false}) {
    SCOPED_TRACE(speech_was_on);
    speech_link.speech_on = speech_was_on;
    appended.clear();
    UString u;
    EXPECT_EQ(1, say_status_item(25, &u));
    EXPECT_EQ(0u, u.block_count);  // rendered and cleared
    ASSERT_FALSE(appended.empty());
    EXPECT_NE(std::u16string::npos, appended.back().find(u"SYSTEM_DOWNLOAD_PROGRESS"));
    EXPECT_EQ(42u, prompt_number_a);
    EXPECT_EQ(speech_was_on, speech_link.speech_on);
  }
}

// Over the phone model and the engine's own refresh: two items in one operation run read the
// phone state once; the next run reads it again.
TEST_F(StatusItems, ThePhoneStateIsReadOncePerOperationRun) {
  set_operations_engine_links(nullptr);
  reset_operations_engine();
  set_filled_links(operations_engine_links(), set_operations_engine_links,
                   {fill_operations_engine_links});  // the engine's phone and power refresh
  host::phone::reset();
  host::phone::set_operator_name(u"First Net");
  operations_engine.refresh_bits = 0;
  EXPECT_EQ("SYSTEM_STATUS_TYPE13 First Net", say(19));
  host::phone::set_operator_name(u"Second Net");
  EXPECT_EQ("SYSTEM_STATUS_TYPE13 First Net", say(19));  // the same run: not read again
  operations_engine.refresh_bits = 0;                     // the next top-level run
  EXPECT_EQ("SYSTEM_STATUS_TYPE13 Second Net", say(19));
  phone_state_stop();
  host::phone::reset();
  operations_engine.refresh_bits = 0;
}

}  // namespace
