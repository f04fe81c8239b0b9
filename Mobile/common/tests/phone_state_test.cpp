// The phone state monitor over the simulated phone: call words from the line's messages,
// radio answers, the state values of the registry and the texts.
#include <host/phone_model.h>
#include <host/power_status.h>
#include <host/registry_store.h>
#include <ril.h>
#include <tapi.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kernel/internal/clock.h"
#include "kernel/internal/thread.h"

#include "phone_state.h"
#include "phone_state_internal.h"
#include "state_environment.h"

namespace {

namespace phone = host::phone;

class PhoneStateMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    host::registry_reset();
    phone::reset();
    host::reset_power_status();
  }
  void TearDown() override {
    phone_state_stop();
    phone::reset();
  }

  // Starts the monitor (or has it refresh) and checks it answered.
  void refresh() { ASSERT_EQ(1, phone_state_start(nullptr)); }

  LONG word(PHONE_STATE_WORD which) const { return phone_state().word[which]; }
};

TEST_F(PhoneStateMonitor, ARingingCallNeverAnsweredIsMissed) {
  refresh();
  phone::CallId call = phone::incoming_call(u"+15550123", u"Ada");
  refresh();
  EXPECT_EQ(1, word(PS_CALL_PRESENT));
  EXPECT_EQ(1, word(PS_RINGING));
  EXPECT_EQ(0, word(PS_MISSED_CALL));
  phone::hang_up(call);
  refresh();
  EXPECT_EQ(1, word(PS_MISSED_CALL));
  EXPECT_EQ(0, word(PS_CALL_PRESENT));
  EXPECT_EQ(0, word(PS_CALL_CONNECTED));
}

TEST_F(PhoneStateMonitor, AConnectedCallIsNotMissed) {
  refresh();
  phone::CallId call = phone::incoming_call(u"+15550123", u"");
  phone::answer(call);
  refresh();
  EXPECT_EQ(1, word(PS_CALL_CONNECTED));
  EXPECT_EQ(0, word(PS_RINGING));
  phone::hold(call);
  refresh();
  EXPECT_EQ(1, word(PS_CALL_ON_HOLD));
  phone::hang_up(call);
  refresh();
  EXPECT_EQ(0, word(PS_MISSED_CALL));
  EXPECT_EQ(0, word(PS_CALL_CONNECTED));
  EXPECT_EQ(0, word(PS_CALL_ON_HOLD));
}

TEST_F(PhoneStateMonitor, TheMissedCallCountCorrectsTheMissedWord) {
  refresh();
  phone::hang_up(phone::incoming_call(u"1", u""));
  // The user has seen the missed call: the count reads 0 again.
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"System\\State\\Phone", 0, 0, &key));
  DWORD zero = 0;
  RegSetValueExW(key, u"Missed Call Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&zero), 4);
  RegCloseKey(key);
  refresh();
  EXPECT_EQ(0, word(PS_MISSED_CALL));
}

TEST_F(PhoneStateMonitor, AnOutgoingCallDialsAndProceeds) {
  refresh();
  phone::CallId call = phone::dial(u"112");
  refresh();
  EXPECT_EQ(0, word(PS_DIALLING));  // proceeding follows dialling at once
  EXPECT_EQ(0, word(PS_CALL_PROCEEDING));  // no call is present: an outgoing call never rang
  phone::answer(call);
  refresh();
  EXPECT_EQ(1, word(PS_CALL_CONNECTED));
}

TEST_F(PhoneStateMonitor, SignalComesFromTheLineElseFromTheStateValue) {
  phone::set_signal_level(0x8000);
  refresh();
  EXPECT_EQ(50, word(PS_SIGNAL_PERCENT));
  EXPECT_EQ(0x8000, word(PS_SIGNAL_STRENGTH_RAW));
  phone::set_signal_level(300);  // below one percent on the line
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", 0, 0, &key));
  DWORD percent = 7;
  RegSetValueExW(key, u"Signal Strength", 0, REG_DWORD, reinterpret_cast<BYTE*>(&percent), 4);
  RegCloseKey(key);
  refresh();
  EXPECT_EQ(7, word(PS_SIGNAL_PERCENT));
}

TEST_F(PhoneStateMonitor, RadioAnswersGiveRadioOffAndRegistration) {
  struct Case {
    bool radio_on;
    DWORD registration;
    LONG radio_off;
    LONG registered;
  };
  const Case cases[] = {
      {true, RIL_REGSTAT_HOME, 0, 1},
      {true, RIL_REGSTAT_DENIED, 0, 1},
      {true, RIL_REGSTAT_ROAMING, 0, 0},
      {false, RIL_REGSTAT_HOME, 1, -1},  // no registration answer while the radio is off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registration);
    phone_state_stop();
    phone::reset();
    phone::set_registration(c.registration);
    phone::set_radio_on(c.radio_on);
    refresh();
    EXPECT_EQ(c.radio_off, word(PS_RADIO_OFF));
    EXPECT_EQ(c.registered, word(PS_REGISTERED));
  }
}

TEST_F(PhoneStateMonitor, TheSimQueryAtStartFillsTheSimWords) {
  struct Case {
    phone::SimState sim;
    LONG not_inserted;
    LONG failed;
  };
  const Case cases[] = {
      {phone::SimState::present, 0, 0},
      {phone::SimState::missing, 1, 0},
      {phone::SimState::locked, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sim));
    phone_state_stop();
    phone::set_sim_state(c.sim);
    refresh();
    EXPECT_EQ(c.not_inserted, word(PS_SIM_NOT_INSERTED));
    EXPECT_EQ(c.failed, word(PS_SIM_FAILED));
  }
}

TEST_F(PhoneStateMonitor, WithoutAFittingLineTheMonitorDoesNotStart) {
  phone::set_line_devices({{u"Fax Line", LINEMEDIAMODE_UNKNOWN}});
  EXPECT_EQ(0, phone_state_start(nullptr));
  EXPECT_FALSE(phone_state_running());
  for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) EXPECT_EQ(-1, phone_state().word[i]) << i;
  for (int i = 0; i < PHONE_STATE_TEXTS; ++i) EXPECT_EQ(nullptr, phone_state().text[i]) << i;
}

TEST_F(PhoneStateMonitor, TheFirstFittingLineIsMonitored) {
  phone::set_line_devices({{u"Fax Line", LINEMEDIAMODE_UNKNOWN},
                           {u"Cellular Line", LINEMEDIAMODE_INTERACTIVEVOICE}});
  refresh();
  EXPECT_TRUE(phone_state_running());
  phone_state_stop();
  EXPECT_FALSE(phone_state_running());
}

void faulting_monitor_body() { *reinterpret_cast<volatile int*>(uintptr_t(0x10)) = 1; }

// A fault ends the monitor's body: the monitor no longer runs, and the next start opens the
// line again and answers at once instead of waiting its full two seconds.
TEST_F(PhoneStateMonitor, AfterAFaultEndsTheMonitorTheNextStartRunsItAgain) {
  host::clock::use_virtual(true);
  set_phone_monitor_body(faulting_monitor_body);
  phone_state_start(nullptr);
  set_phone_monitor_body(nullptr);
  for (int tries = 0; tries < 1000 && phone_state_running(); ++tries) Sleep(10);
  EXPECT_FALSE(phone_state_running());

  const uint64_t started = host::clock::now_ms();
  EXPECT_EQ(1, phone_state_start(nullptr));
  EXPECT_LT(host::clock::now_ms() - started, 2000u);
  EXPECT_TRUE(phone_state_running());
  phone::incoming_call(u"+15550123", u"Ada");
  refresh();
  EXPECT_EQ(1, word(PS_RINGING));
  host::clock::use_virtual(false);
}

TEST_F(PhoneStateMonitor, TextsArePublishedAndKeptUntilTheyChange) {
  phone::set_operator_name(u"First Net");
  phone::incoming_call(u"+15550123", u"Ada");
  refresh();
  ASSERT_NE(nullptr, phone_state().text[PS_TEXT_OPERATOR_NAME]);
  EXPECT_EQ(std::u16string(u"First Net"), phone_state().text[PS_TEXT_OPERATOR_NAME]);
  EXPECT_EQ(std::u16string(u"+15550123"), phone_state().text[PS_TEXT_CALLER_NUMBER]);
  EXPECT_EQ(std::u16string(u"Ada"), phone_state().text[PS_TEXT_CALLER_NAME]);
  EXPECT_EQ(nullptr, phone_state().text[PS_TEXT_PROFILE]);

  const WCHAR* first = phone_state().text[PS_TEXT_OPERATOR_NAME];
  refresh();
  EXPECT_EQ(first, phone_state().text[PS_TEXT_OPERATOR_NAME]);  // unchanged: not rewritten
  phone::set_operator_name(u"Second Net");
  refresh();
  EXPECT_EQ(std::u16string(u"Second Net"), phone_state().text[PS_TEXT_OPERATOR_NAME]);
  EXPECT_EQ(std::u16string(u"First Net"), first);  // a reader's old pointer stays valid
}

// Two starts of the program are two processes, each with a monitor, a radio link and a phone
// state of its own: a second process that starts and stops its monitor leaves this one's
// running, with its words and texts.
TEST_F(PhoneStateMonitor, AnotherProcessStartsAndStopsOnlyItsOwnMonitor) {
  refresh();
  phone::incoming_call(u"+15550123", u"Ada");
  refresh();
  const WCHAR* caller = phone_state().text[PS_TEXT_CALLER_NAME];
  ASSERT_NE(nullptr, caller);
  int started_there = -1;
  bool running_there_after_stop = true;
  host::ProcessRef other = host::start_builtin_process(u"\\Windows\\second.exe", [&]() -> DWORD {
    started_there = phone_state_start(nullptr);
    phone_state_stop();
    running_there_after_stop = phone_state_running();
    return 0;
  });
  HANDLE ended = host::handle_insert(other);
  ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(ended, 10000));
  CloseHandle(ended);
  EXPECT_EQ(1, started_there);
  EXPECT_FALSE(running_there_after_stop);

  EXPECT_TRUE(phone_state_running());
  EXPECT_EQ(1, word(PS_RINGING));
  EXPECT_EQ(caller, phone_state().text[PS_TEXT_CALLER_NAME]);
  EXPECT_EQ(std::u16string(u"Ada"), caller);
  phone::set_radio_on(false);
  refresh();  // this process's monitor and radio link still answer
  EXPECT_EQ(1, word(PS_RADIO_OFF));
}

TEST_F(PhoneStateMonitor, ATextThatDoesNotFitItsBufferIsNull) {
  phone::incoming_call(std::u16string(40, u'9'), u"");  // 82 bytes in a 64-byte buffer
  refresh();
  EXPECT_EQ(nullptr, phone_state().text[PS_TEXT_CALLER_NUMBER]);
}

TEST_F(PhoneStateMonitor, TheOwnNumberIsTheCellularLinesAddress) {
  phone::set_own_number(u"+4930123456");
  WCHAR number[32] = {};
  EXPECT_EQ(S_OK, get_line_address(number, 32, 0));
  EXPECT_EQ(std::u16string(u"+4930123456"), number);
  WCHAR shortened[5] = {};
  EXPECT_EQ(S_OK, get_line_address(shortened, 5, 0));
  EXPECT_EQ(std::u16string(u"+493"), shortened);
  EXPECT_EQ(E_FAIL, get_line_address(number, 32, 3));
  phone::set_line_devices({{u"Other Line", LINEMEDIAMODE_INTERACTIVEVOICE}});
  EXPECT_EQ(E_FAIL, get_line_address(number, 32, 0));
}

class PhoneStateValues : public ::testing::Test {
 protected:
  void SetUp() override { reset_phone_state(); }
  LONG word(PHONE_STATE_WORD which) const { return phone_state().word[which]; }
};

TEST_F(PhoneStateValues, ThreeUnreadTextMessagesAreMessagesWaiting) {
  state_test::seed_registry(
      "[HKEY_CURRENT_USER\\System\\State\\Messages\\sms\\Unread]\n\"Count\"=dword:00000003\n");
  refresh_message_counts();
  EXPECT_EQ(3, word(PS_UNREAD_SMS));
  EXPECT_EQ(-1, word(PS_UNREAD_MMS));
  EXPECT_EQ(1, word(PS_MESSAGES_WAITING));
  EXPECT_EQ(-1, word(PS_VOICE_MAIL_WAITING));
}

TEST_F(PhoneStateValues, UnreadableCountsLeaveTheWaitingWords) {
  state_test::seed_registry("");
  phone_state().word[PS_MESSAGES_WAITING] = 1;
  phone_state().word[PS_VOICE_MAIL_WAITING] = 0;
  refresh_message_counts();
  EXPECT_EQ(1, word(PS_MESSAGES_WAITING));
  EXPECT_EQ(0, word(PS_VOICE_MAIL_WAITING));
}

TEST_F(PhoneStateValues, ZeroCountsClearTheWaitingWords) {
  state_test::seed_registry(
      "[HKEY_CURRENT_USER\\System\\State\\Messages\\mms\\Unread]\n\"Count\"=dword:00000000\n"
      "[HKEY_CURRENT_USER\\System\\State\\Messages\\vmail\\Line2\\Unread]\n"
      "\"Count\"=dword:00000000\n");
  phone_state().word[PS_MESSAGES_WAITING] = 1;
  phone_state().word[PS_VOICE_MAIL_WAITING] = 1;
  refresh_message_counts();
  EXPECT_EQ(0, word(PS_MESSAGES_WAITING));
  EXPECT_EQ(0, word(PS_VOICE_MAIL_WAITING));
}

TEST_F(PhoneStateValues, WaitingVoiceMailIsVoiceMailWaiting) {
  state_test::seed_registry("");
  phone::set_unread_count(u"vmail\\Line1", 2);
  refresh_message_counts();
  EXPECT_EQ(2, word(PS_VOICE_MAIL_LINE1));
  EXPECT_EQ(-1, word(PS_VOICE_MAIL_LINE2));
  EXPECT_EQ(1, word(PS_VOICE_MAIL_WAITING));
}

TEST_F(PhoneStateValues, HardwareValuesBecomeFlags) {
  struct Case {
    const char* registry;
    PHONE_STATE_WORD word;
    LONG expected;
  };
  const Case cases[] = {
      {"", PS_BLUETOOTH, -1},
      {"\"Bluetooth\"=dword:00000003\n", PS_BLUETOOTH, 1},
      {"\"Bluetooth\"=dword:00000002\n", PS_BLUETOOTH, 0},
      {"\"Wifi\"=dword:00000001\n", PS_WIFI, 0},
      {"\"Wifi\"=dword:00000002\n", PS_WIFI, 1},
      {"\"Headset\"=dword:00000004\n", PS_HEADSET, 1},
      {"\"Car Kit\"=dword:00000000\n", PS_CAR_KIT, 0},
      {"\"Camera\"=dword:ffffffff\n", PS_CAMERA, -1},  // negative: unknown
      {"\"Speaker\"=\"1\"\n", PS_SPEAKER, -1},         // not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry);
    std::string text = std::string("[HKEY_LOCAL_MACHINE\\System\\State\\Hardware]\n") + c.registry;
    state_test::seed_registry(text.c_str());
    refresh_hardware_values();
    EXPECT_EQ(c.expected, word(c.word));
  }
}

TEST_F(PhoneStateValues, TheLockIsBitOneOfLock) {
  const struct {
    const char* value;
    LONG locked;
  } cases[] = {{"dword:00000002", 1}, {"dword:00000001", 0}, {"dword:00000003", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text = std::string("[HKEY_LOCAL_MACHINE\\System\\State]\n\"Lock\"=") + c.value + "\n";
    state_test::seed_registry(text.c_str());
    read_lock_state();
    EXPECT_EQ(c.locked, word(PS_LOCKED));
  }
  state_test::seed_registry("");
  read_lock_state();
  EXPECT_EQ(-1, word(PS_LOCKED));
}

TEST_F(PhoneStateValues, PowerStatusGivesBatteryLowChargerAndUnknownPercent) {
  SYSTEM_POWER_STATUS_EX2 status = host::power_status();
  status.BatteryFlag = BATTERY_FLAG_LOW;
  status.ACLineStatus = AC_LINE_ONLINE;
  status.BatteryLifePercent = 0xFF;
  host::set_power_status(status);
  read_power_status();
  EXPECT_EQ(1, word(PS_BATTERY_LOW));
  EXPECT_EQ(1, word(PS_AC_LINE));
  EXPECT_EQ(1, word(PS_BATTERY_PERCENT_UNKNOWN));

  status.BatteryFlag = BATTERY_FLAG_UNKNOWN;
  status.ACLineStatus = AC_LINE_UNKNOWN;
  status.BatteryLifePercent = 40;
  host::set_power_status(status);
  read_power_status();
  EXPECT_EQ(1, word(PS_BATTERY_LOW));  // unknown flags and line leave the words
  EXPECT_EQ(1, word(PS_AC_LINE));
  EXPECT_EQ(0, word(PS_BATTERY_PERCENT_UNKNOWN));

  status.BatteryFlag = BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING;
  status.ACLineStatus = AC_LINE_OFFLINE;
  host::set_power_status(status);
  read_power_status();
  EXPECT_EQ(0, word(PS_BATTERY_LOW));
  EXPECT_EQ(0, word(PS_AC_LINE));
  host::reset_power_status();
}

}  // namespace
