// The phone model keeps the state values under \System\State current.
#include <host/phone_model.h>
#include <host/registry_store.h>
#include <ril.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD sentinel = 0xDEADBEEF;

DWORD read_number(HKEY root, const char16_t* path, const char16_t* name) {
  DWORD value = sentinel, size = sizeof value, type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS) return sentinel;
  LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD ? value : sentinel;
}

std::u16string read_text(const char16_t* name) {
  char16_t text[256] = u"unread";
  DWORD size = sizeof text, type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", 0, 0, &key) != ERROR_SUCCESS)
    return u"no key";
  RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return text;
}

DWORD phone_value(const char16_t* name) {
  return read_number(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", name);
}

DWORD missed_calls() {
  return read_number(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count");
}

class PhoneModel : public ::testing::Test {
 protected:
  void SetUp() override {
    host::registry_reset();
    host::phone::reset();
  }
};

TEST_F(PhoneModel, ResetWritesThePhoneAsItBoots) {
  EXPECT_EQ(50u, phone_value(u"Signal Strength"));
  EXPECT_EQ(0x8000u, phone_value(u"Signal Strength Raw"));
  EXPECT_EQ(u"Host Mobile", read_text(u"Current Operator Name"));
  EXPECT_EQ(0u, phone_value(u"Status"));
  EXPECT_EQ(1u, phone_value(u"Cellular System Available"));
  EXPECT_EQ(0u, missed_calls());
}

TEST_F(PhoneModel, AnIncomingCallRecordsTheCallerAndRings) {
  host::phone::incoming_call(u"+15550123", u"Ada");
  EXPECT_EQ(u"+15550123", read_text(u"Last Incoming Caller Number"));
  EXPECT_EQ(u"Ada", read_text(u"Last Incoming Caller Name"));
  EXPECT_EQ(host::phone::phone_status_ringing, phone_value(u"Status"));
}

TEST_F(PhoneModel, OnlyACallNeverAnsweredCountsAsMissed) {
  host::phone::CallId answered = host::phone::incoming_call(u"1", u"");
  host::phone::answer(answered);
  EXPECT_EQ(host::phone::phone_status_talking, phone_value(u"Status"));
  host::phone::hang_up(answered);
  EXPECT_EQ(0u, missed_calls());

  host::phone::hang_up(host::phone::incoming_call(u"2", u""));
  EXPECT_EQ(1u, missed_calls());
  EXPECT_EQ(1u, host::phone::missed_call_count());
  host::phone::hang_up(host::phone::dial(u"3"));  // outgoing, never answered
  EXPECT_EQ(1u, missed_calls());
  EXPECT_EQ(0u, phone_value(u"Status"));
}

TEST_F(PhoneModel, RadioAndSimChangesShowInTheStateValues) {
  struct Case {
    const char* name;
    void (*change)();
    DWORD status;
    DWORD ready;
    DWORD available;
  };
  const DWORD all_ready = RIL_READYSTATE_INITIALIZED | RIL_READYSTATE_SIM | RIL_READYSTATE_SMS |
                          RIL_READYSTATE_UNLOCKED;
  const Case cases[] = {
      {"no SIM", [] { host::phone::set_sim_state(host::phone::SimState::missing); },
       host::phone::phone_status_no_sim, RIL_READYSTATE_INITIALIZED, 1},
      {"locked SIM", [] { host::phone::set_sim_state(host::phone::SimState::locked); },
       host::phone::phone_status_no_sim, RIL_READYSTATE_INITIALIZED | RIL_READYSTATE_SIM, 1},
      {"radio off", [] { host::phone::set_radio_on(false); },
       host::phone::phone_status_radio_off, 0, 0},
      {"roaming", [] { host::phone::set_registration(RIL_REGSTAT_ROAMING); },
       host::phone::phone_status_roaming, all_ready, 1},
      {"unregistered", [] { host::phone::set_registration(RIL_REGSTAT_UNREGISTERED); }, 0,
       all_ready, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::phone::reset();
    c.change();
    EXPECT_EQ(c.status, phone_value(u"Status"));
    EXPECT_EQ(c.ready, phone_value(u"Radio Ready State"));
    EXPECT_EQ(c.available, phone_value(u"Cellular System Available"));
  }
}

TEST_F(PhoneModel, SignalAndOperatorAreRewritten) {
  host::phone::set_signal_level(0xFFFF);
  host::phone::set_operator_name(u"Other Net");
  EXPECT_EQ(100u, phone_value(u"Signal Strength"));
  EXPECT_EQ(u"Other Net", read_text(u"Current Operator Name"));
  host::phone::set_radio_on(false);
  EXPECT_EQ(0u, phone_value(u"Signal Strength"));
  EXPECT_EQ(u"", read_text(u"Current Operator Name"));
}

TEST_F(PhoneModel, UnreadCountsGoUnderTheUsersMessageKeys) {
  host::phone::set_unread_count(u"sms", 3);
  host::phone::set_unread_count(u"vmail\\Line1", 2);
  EXPECT_EQ(3u, read_number(HKEY_CURRENT_USER, u"System\\State\\Messages\\sms\\Unread", u"Count"));
  EXPECT_EQ(2u, read_number(HKEY_CURRENT_USER, u"System\\State\\Messages\\vmail\\Line1\\Unread",
                            u"Count"));
}

}  // namespace
