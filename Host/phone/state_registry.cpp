// The phone's values under \System\State, rewritten from the model after every change.
#include <host/phone_model.h>
#include <ril.h>
#include <windows.h>

#include "phone/internal/phone_world.h"

namespace host::phone {
namespace {

constexpr const char16_t* kPhoneKey = u"System\\State\\Phone";

bool open_key(HKEY root, const std::u16string& path, HKEY& key) {
  DWORD disposition = 0;
  return RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, &disposition) ==
         ERROR_SUCCESS;
}

void set_number(HKEY key, const char16_t* name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void set_text(HKEY key, const char16_t* name, const std::u16string& text) {
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

DWORD ready_state(const PhoneWorld& w) {
  if (!w.radio_on) return 0;
  switch (w.sim) {
    case SimState::present:
      return RIL_READYSTATE_INITIALIZED | RIL_READYSTATE_SIM | RIL_READYSTATE_SMS |
             RIL_READYSTATE_UNLOCKED;
    case SimState::locked: return RIL_READYSTATE_INITIALIZED | RIL_READYSTATE_SIM;
    case SimState::missing: return RIL_READYSTATE_INITIALIZED;
  }
  return 0;
}

DWORD status_bits(const PhoneWorld& w) {
  DWORD bits = 0;
  if (w.sim != SimState::present) bits |= phone_status_no_sim;
  if (!w.radio_on) bits |= phone_status_radio_off;
  if (w.registration == RIL_REGSTAT_ROAMING) bits |= phone_status_roaming;
  for (const auto& [id, call] : w.calls) {
    if (call.state == LINECALLSTATE_OFFERING) bits |= phone_status_ringing;
    if (call.state == LINECALLSTATE_CONNECTED) bits |= phone_status_talking;
    if (call.state == LINECALLSTATE_ONHOLD) bits |= phone_status_on_hold;
  }
  return bits;
}

}  // namespace

StateValues state_values(const PhoneWorld& w) {
  StateValues values;
  values.signal_level = w.radio_on ? w.signal_level : 0;
  values.operator_name = w.radio_on ? w.operator_name : u"";
  values.last_caller_number = w.last_caller_number;
  values.last_caller_name = w.last_caller_name;
  values.status = status_bits(w);
  values.ready_state = ready_state(w);
  values.system_available =
      w.radio_on && (w.registration == RIL_REGSTAT_HOME || w.registration == RIL_REGSTAT_ROAMING);
  values.missed_calls = w.missed_calls;
  return values;
}

void write_state_values(const StateValues& values) {
  HKEY key = nullptr;
  if (open_key(HKEY_LOCAL_MACHINE, kPhoneKey, key)) {
    set_number(key, u"Signal Strength", values.signal_level * 100 / 0xFFFF);
    set_number(key, u"Signal Strength Raw", values.signal_level);
    set_text(key, u"Current Operator Name", values.operator_name);
    set_text(key, u"Last Incoming Caller Number", values.last_caller_number);
    set_text(key, u"Last Incoming Caller Name", values.last_caller_name);
    set_number(key, u"Status", values.status);
    set_number(key, u"Radio Ready State", values.ready_state);
    set_number(key, u"Cellular System Available", values.system_available);
    RegCloseKey(key);
  }
  if (open_key(HKEY_CURRENT_USER, kPhoneKey, key)) {
    set_number(key, u"Missed Call Count", values.missed_calls);
    RegCloseKey(key);
  }
}

void set_unread_count(const std::u16string& kind, DWORD count) {
  HKEY key = nullptr;
  if (!open_key(HKEY_CURRENT_USER, u"System\\State\\Messages\\" + kind + u"\\Unread", key)) return;
  set_number(key, u"Count", count);
  RegCloseKey(key);
}

}  // namespace host::phone
