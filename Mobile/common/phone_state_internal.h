// Parts of the phone state monitor shared between its files.
#pragma once

#include <windows.h>

#include "phone_state.h"

// A state value read as a 32-bit number; -1 when the key or value cannot be read or the
// value is negative.
LONG read_state_value(HKEY root, LPCWSTR key, LPCWSTR value);

// Every word unknown, every text null (the texts' buffers freed).
void reset_phone_state();
// Words 16-23 from \System\State\Hardware.
void refresh_hardware_values();
// Words 27-33, then words 0 and 1 from them.
void refresh_message_counts();
// Words 34-42 from \System\State\Phone.
void refresh_phone_values();
// Words 43-46.
void refresh_state_texts();

// The monitor thread's body, run under the fault guard; null gives the monitor's own loop.
// Tests give a body that faults to see how the monitor's end is handled.
using PhoneMonitorBody = void (*)();
void set_phone_monitor_body(PhoneMonitorBody body);
