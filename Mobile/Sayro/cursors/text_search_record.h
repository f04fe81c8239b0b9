// The record of a text search through the reading cursors (eight words), shared by the
// navigation commands that build it and the cursors that test an area against it. The object
// records of the action wait share its layout.
#pragma once

#include <windows.h>

#include <stddef.h>

// The flags word of a record the find command builds for the text the user entered: that text
// is sought as a part of an area's text, in any case. Records from the maps carry their tag's
// pointer or 0 in this word, never this value.
constexpr DWORD TEXT_SEARCH_PART_ANY_CASE = 1;

struct TEXT_SEARCH_RECORD {
  DWORD flags;           // TEXT_SEARCH_PART_ANY_CASE, else 0 (a map marker's tag)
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
inline TEXT_SEARCH_RECORD text_search_for(WCHAR* pattern, DWORD direction, DWORD flags = 0) {
  return {flags, pattern, nullptr, -1, -1, 1, direction, -1};
}
