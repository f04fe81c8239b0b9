// The phone's state as the reader speaks it and tests it in conditions: PHONE_STATE, kept
// current by the phone state monitor thread from the telephony line, the radio library and
// the state values of the registry. -1 means unknown.
#pragma once

#include <windows.h>

enum PHONE_STATE_WORD {
  PS_MESSAGES_WAITING = 0,
  PS_VOICE_MAIL_WAITING = 1,
  PS_DIALLING = 2,
  PS_CALL_PRESENT = 3,
  PS_CALL_PROCEEDING = 4,
  PS_CALL_ON_HOLD = 5,
  PS_MISSED_CALL = 6,
  PS_CALL_CONNECTED = 7,
  PS_BATTERY_LOW = 8,
  PS_AC_LINE = 9,
  PS_BATTERY_PERCENT_UNKNOWN = 10,
  PS_SIGNAL_PERCENT = 11,
  PS_RADIO_OFF = 12,
  PS_ROAMING_CHANGE = 13,
  PS_RINGING = 14,
  PS_LOCKED = 15,
  PS_WIFI = 16,
  PS_CRADLED = 17,
  PS_CAMERA = 18,
  PS_SPEAKER = 19,
  PS_CAR_KIT = 20,
  PS_HEADSET = 21,
  PS_HANDSFREE = 22,
  PS_BLUETOOTH = 23,
  PS_REGISTERED = 24,
  // The SIM query at monitor start: 1 when it failed because no SIM is inserted, 1 in the
  // next word when it failed otherwise; 0 when it did not fail that way.
  PS_SIM_NOT_INSERTED = 25,
  PS_SIM_FAILED = 26,
  PS_UNREAD_SMS = 27,
  PS_UNREAD_TOTAL_EMAIL = 28,
  PS_UNREAD_MMS = 29,
  PS_UNREAD_OTHER_EMAIL = 30,
  PS_UNREAD_SYNC = 31,
  PS_VOICE_MAIL_LINE1 = 32,
  PS_VOICE_MAIL_LINE2 = 33,
  PS_DTMF_MODE = 34,
  PS_SIGNAL_STRENGTH_RAW = 35,
  PS_SIGNAL_STRENGTH = 36,
  PS_MULTILINE_CAPABILITIES = 37,
  PS_PHONE_STATUS = 38,
  PS_CELLULAR_SYSTEM_AVAILABLE = 39,
  PS_SIM_SUPPORT_CAPABILITIES = 40,
  PS_RADIO_READY_STATE = 41,
  PS_EXTENDED_STATUS = 42,
  PHONE_STATE_NUMBERS = 43
};

enum PHONE_STATE_TEXT {
  PS_TEXT_OPERATOR_NAME = 0,  // word 43, up to 256 bytes
  PS_TEXT_CALLER_NUMBER = 1,  // word 44, up to 64 bytes
  PS_TEXT_CALLER_NAME = 2,    // word 45, up to 256 bytes
  PS_TEXT_PROFILE = 3,        // word 46, up to 100 bytes
  PHONE_STATE_TEXTS = 4
};

// Readers take the words without a lock (each is written whole). A text is never rewritten
// in place: a changed text is published as a new buffer, and the one it replaces stays valid
// until the text changes again, so a reader copies a text promptly.
struct PHONE_STATE {
  volatile LONG word[PHONE_STATE_NUMBERS];
  const WCHAR* volatile text[PHONE_STATE_TEXTS];
};
static_assert(sizeof(PHONE_STATE) == 47 * 4, "47 words of 32 bits");
static_assert(offsetof(PHONE_STATE, text) == 43 * 4, "texts are words 43 to 46");

// The calling process's phone state.
PHONE_STATE& phone_state();

// Starts the monitor when it does not run (radio library, SIM query, line); then has it apply
// the call state and refresh everything, waiting up to 2 s for its answer. 1 while it runs.
int phone_state_start(HINSTANCE instance);
// Stops the monitor and closes the radio library.
void phone_state_stop();
bool phone_state_running();

// Opens the line "QVL_Tapi" and starts the monitor thread on it; 1 on success.
int phone_line_start(HINSTANCE instance);
// Stops the monitor thread and closes the line and its application.
void phone_line_stop();

// Words 8-10 from the power status.
void read_power_status();
// Word 15 from "Lock".
void read_lock_state();

// The number of address `address_index` of the line named "Cellular Line", through a line
// application of its own; 0 on success, 0x80004005 on failure.
HRESULT get_line_address(WCHAR* out, DWORD size, DWORD address_index);
