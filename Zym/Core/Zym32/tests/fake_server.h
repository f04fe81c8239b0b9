// What the tests and the stand-in server program share: the server's settings in the
// registry and the log of the requests its unit windows received.
#pragma once

#include "zym_protocol.h"

// HKEY_LOCAL_MACHINE key with DWORD values "Mode", "SynthUnits", "BrailleUnits", "StripCount".
#define FAKE_SERVER_KEY u"Software\\ZymTest"
#define FAKE_SERVER_LOG u"ZymTest_RequestLog"
#define FAKE_SERVER_STOP_EVENT u"ZymTest_Stop"

enum FakeServerMode : DWORD {
  FAKE_SERVE = 0,       // puts up its window and serves
  FAKE_NO_WINDOW = 1,   // never puts up a window; waits for the stop event
  FAKE_OTHER_BUILD = 2, // answers the ping with another build number
};

constexpr DWORD fake_param_count = 3;
constexpr DWORD fake_speaking_state = 0x3;

struct FakeRequest {
  DWORD code;
  DWORD unit;
  DWORD mark;
  DWORD flags;
  DWORD length;
  DWORD strip;
  DWORD value;
  DWORD item;
  WORD first_flag;
  WORD data_flag;
  DWORD client;           // the record's offset
  WCHAR text_start[4];    // the first characters of the data area
  WCHAR text_end;         // the last character of an appended text
  LONG first_voice;
  BYTE data_bytes[4];
};

struct FakeServerLog {
  LONG count;
  WCHAR command_line[64];
  FakeRequest requests[512];
};
