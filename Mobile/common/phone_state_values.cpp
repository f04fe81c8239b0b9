// The state values of the registry in PHONE_STATE: hardware, message counts, phone values,
// the lock and the four texts.
#include <windows.h>

#include <host/process_local.h>

#include <new>

#include "phone_state_internal.h"

namespace {

// Each process keeps its own phone state (two starts of the program are two processes), with
// the texts it published and the ones they replaced.
struct PhoneStateOfProcess {
  PHONE_STATE state;
  WCHAR* published_texts[PHONE_STATE_TEXTS];
  WCHAR* replaced_texts[PHONE_STATE_TEXTS];
};
ProcessLocal<PhoneStateOfProcess> state_of_process;

const WCHAR kHardwareKey[] = TEXT("System\\State\\Hardware");
const WCHAR kPhoneKey[] = TEXT("System\\State\\Phone");
const WCHAR kStateKey[] = TEXT("System\\State");

struct StateValue {
  PHONE_STATE_WORD word;
  LPCWSTR name;
};

// Non-zero values count as 1.
const StateValue kHardwareSwitches[] = {
    {PS_CRADLED, TEXT("Cradled")}, {PS_CAMERA, TEXT("Camera")},
    {PS_SPEAKER, TEXT("Speaker")}, {PS_CAR_KIT, TEXT("Car Kit")},
    {PS_HEADSET, TEXT("Headset")}, {PS_HANDSFREE, TEXT("Handsfree")},
};

const StateValue kUnreadCounts[] = {
    {PS_UNREAD_SMS, TEXT("System\\State\\Messages\\sms\\Unread")},
    {PS_UNREAD_TOTAL_EMAIL, TEXT("System\\State\\Messages\\TotalEmail\\Unread")},
    {PS_UNREAD_MMS, TEXT("System\\State\\Messages\\mms\\Unread")},
    {PS_UNREAD_OTHER_EMAIL, TEXT("System\\State\\Messages\\OtherEmail\\Unread")},
    {PS_UNREAD_SYNC, TEXT("System\\State\\Messages\\sync\\Unread")},
};

const StateValue kVoiceMail[] = {
    {PS_VOICE_MAIL_LINE1, TEXT("System\\State\\Messages\\vmail\\Line1\\Unread")},
    {PS_VOICE_MAIL_LINE2, TEXT("System\\State\\Messages\\vmail\\Line2\\Unread")},
};

const StateValue kPhoneValues[] = {
    {PS_DTMF_MODE, TEXT("DTMF Mode")},
    {PS_SIGNAL_STRENGTH_RAW, TEXT("Signal Strength Raw")},
    {PS_SIGNAL_STRENGTH, TEXT("Signal Strength")},
    {PS_MULTILINE_CAPABILITIES, TEXT("MultiLine Capabilities")},
    {PS_PHONE_STATUS, TEXT("Status")},
    {PS_CELLULAR_SYSTEM_AVAILABLE, TEXT("Cellular System Available")},
    {PS_SIM_SUPPORT_CAPABILITIES, TEXT("SIM Support Capabilities")},
    {PS_RADIO_READY_STATE, TEXT("Radio Ready State")},
    {PS_EXTENDED_STATUS, TEXT("Extended Status")},
};

struct StateText {
  HKEY root;
  LPCWSTR key;
  LPCWSTR name;
  DWORD bytes;  // the buffer's size
};

const StateText kTexts[PHONE_STATE_TEXTS] = {
    {HKEY_LOCAL_MACHINE, kPhoneKey, TEXT("Current Operator Name"), 256},
    {HKEY_LOCAL_MACHINE, kPhoneKey, TEXT("Last Incoming Caller Number"), 64},
    {HKEY_LOCAL_MACHINE, kPhoneKey, TEXT("Last Incoming Caller Name"), 256},
    {HKEY_CURRENT_USER, kStateKey, TEXT("Profile"), 100},
};

// The buffers behind the published texts and the ones they replaced, which stay valid for
// readers still holding them until the text changes again.

// 1 for a known non-zero value, 0 for zero, -1 unknown.
LONG as_flag(LONG value) { return value < 0 ? -1 : (value != 0 ? 1 : 0); }

// Reads a text value into `buffer` (bytes); false when missing or when it does not fit.
bool read_state_text(const StateText& text, WCHAR* buffer) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(text.root, text.key, 0, 0, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD size = text.bytes;
  LONG result = RegQueryValueExW(key, text.name, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                                 &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return false;
  const DWORD last = text.bytes / sizeof(WCHAR) - 1;
  const DWORD end = size / sizeof(WCHAR);
  buffer[end < last ? end : last] = 0;
  return true;
}

bool same_text(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return wcscmp(a, b) == 0;
}

// Publishes `text` (null for none) as text `index` unless it is the one published.
void publish_text(int index, const WCHAR* text) {
  if (same_text(state_of_process->published_texts[index], text)) return;
  WCHAR* copy = nullptr;
  if (text != nullptr) {
    copy = new (std::nothrow) WCHAR[wcslen(text) + 1];
    if (copy == nullptr) return;
    wcscpy(copy, text);
  }
  phone_state().text[index] = copy;
  delete[] state_of_process->replaced_texts[index];
  state_of_process->replaced_texts[index] = state_of_process->published_texts[index];
  state_of_process->published_texts[index] = copy;
}

}  // namespace

PHONE_STATE& phone_state() { return state_of_process->state; }

LONG read_state_value(HKEY root, LPCWSTR key_name, LPCWSTR value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, key_name, 0, 0, &key) != ERROR_SUCCESS) return -1;
  DWORD type = 0;
  LONG number = -1;
  DWORD size = sizeof number;
  LONG result = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&number),
                                 &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof number) return -1;
  return number < 0 ? -1 : number;
}

void reset_phone_state() {
  for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) phone_state().word[i] = -1;
  for (int i = 0; i < PHONE_STATE_TEXTS; ++i) {
    phone_state().text[i] = nullptr;
    delete[] state_of_process->published_texts[i];
    delete[] state_of_process->replaced_texts[i];
    state_of_process->published_texts[i] = state_of_process->replaced_texts[i] = nullptr;
  }
}

void refresh_hardware_values() {
  LONG wifi = read_state_value(HKEY_LOCAL_MACHINE, kHardwareKey, TEXT("Wifi"));
  phone_state().word[PS_WIFI] = wifi < 0 ? -1 : (wifi > 1 ? 1 : 0);
  for (const StateValue& value : kHardwareSwitches)
    phone_state().word[value.word] = as_flag(read_state_value(HKEY_LOCAL_MACHINE, kHardwareKey, value.name));
  LONG bluetooth = read_state_value(HKEY_LOCAL_MACHINE, kHardwareKey, TEXT("Bluetooth"));
  phone_state().word[PS_BLUETOOTH] = bluetooth < 0 ? -1 : (bluetooth & 1);
}

void refresh_message_counts() {
  bool any_known = false;
  bool any_waiting = false;
  for (const StateValue& count : kUnreadCounts) {
    LONG unread = read_state_value(HKEY_CURRENT_USER, count.name, TEXT("Count"));
    phone_state().word[count.word] = unread;
    any_known |= unread >= 0;
    any_waiting |= unread > 0;
  }
  if (any_known) phone_state().word[PS_MESSAGES_WAITING] = any_waiting ? 1 : 0;

  any_known = any_waiting = false;
  for (const StateValue& line : kVoiceMail) {
    LONG unread = read_state_value(HKEY_CURRENT_USER, line.name, TEXT("Count"));
    phone_state().word[line.word] = unread;
    any_known |= unread >= 0;
    any_waiting |= unread > 0;
  }
  if (any_known) phone_state().word[PS_VOICE_MAIL_WAITING] = any_waiting ? 1 : 0;
}

void refresh_phone_values() {
  for (const StateValue& value : kPhoneValues)
    phone_state().word[value.word] = read_state_value(HKEY_LOCAL_MACHINE, kPhoneKey, value.name);
}

void refresh_state_texts() {
  WCHAR buffer[128];
  for (int i = 0; i < PHONE_STATE_TEXTS; ++i)
    publish_text(i, read_state_text(kTexts[i], buffer) ? buffer : nullptr);
}

void read_lock_state() {
  LONG lock = read_state_value(HKEY_LOCAL_MACHINE, kStateKey, TEXT("Lock"));
  phone_state().word[PS_LOCKED] = lock < 0 ? -1 : ((lock >> 1) & 1);
}

void read_power_status() {
  SYSTEM_POWER_STATUS_EX2 status = {};
  if (GetSystemPowerStatusEx2(&status, sizeof status, TRUE) == 0) return;
  if (status.BatteryFlag < 128)
    phone_state().word[PS_BATTERY_LOW] =
        (status.BatteryFlag & (BATTERY_FLAG_LOW | BATTERY_FLAG_CRITICAL)) != 0 ? 1 : 0;
  if (status.ACLineStatus == AC_LINE_OFFLINE || status.ACLineStatus == AC_LINE_ONLINE)
    phone_state().word[PS_AC_LINE] = status.ACLineStatus;
  phone_state().word[PS_BATTERY_PERCENT_UNKNOWN] = status.BatteryLifePercent > 100 ? 1 : 0;
}
