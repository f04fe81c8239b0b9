// The prompt variables: set by a caller right before it speaks a prompt whose text holds the
// fields number_a, number_b or string_a, and read by those fields' say-functions. Reader
// thread only.
#pragma once

#include <windows.h>

struct levels;

extern DWORD prompt_number_a;
extern DWORD prompt_number_b;
// The string and the levels record it is spoken with (null: plain text).
struct PROMPT_STRING {
  const WCHAR* text;
  const levels* record;
};
extern PROMPT_STRING prompt_string_a;
