// The radio library, loaded by name and bound by ordinal. Its queries answer through a
// callback on the library's thread; these calls wait for that answer (up to a time limit).
#pragma once

#include <windows.h>

// Loads the library and opens the radio; false when either fails.
bool radio_open();
void radio_close();
bool radio_is_open();

// The radio's capability query; true when it answered.
bool radio_query_capabilities();
// The radio support of the equipment state (1 off, 2 on, ...); -1 without an answer.
LONG radio_query_radio_support();
// The registration status (1-5); -1 without an answer.
LONG radio_query_registration();
// The SIM query: S_OK, or the error it failed with (E_FAIL without an answer).
HRESULT radio_query_sim();
