// The record of a text search through the reading cursors (eight words), shared by the
// navigation commands that build it and the cursors that test an area against it. The object
// records of the action wait share its layout.
#pragma once

#include <windows.h>

#include <stddef.h>

struct TEXT_SEARCH_RECORD {
  DWORD flags;           // 0 when built by the find command
  WCHAR* pattern;        // the text sought; a trailing "*" is a wildcard
  WCHAR* exact_text;     // when set, the area's second text must be exactly this
  long state_index;      // an area state byte to test; -1 none
  long state_value;      // the value that state byte must have; -1 any non-zero value
  DWORD scope;           // 16 the control, 2 the window, 4 the application, 8 the screen
  DWORD direction;       // 1 backward, 2 forward, or the find command's number
  long type;             // the area type sought; -1 any
};
static_assert(sizeof(TEXT_SEARCH_RECORD) == 32);
static_assert(offsetof(TEXT_SEARCH_RECORD, scope) == 20 && offsetof(TEXT_SEARCH_RECORD, type) == 28);

// A record as the find command builds it: the pattern over any area, forward or backward.
inline TEXT_SEARCH_RECORD text_search_for(WCHAR* pattern, DWORD direction) {
  return {0, pattern, nullptr, -1, -1, 1, direction, -1};
}
