#include "unicode_tables.h"

const UNICODE_RANGE* unicode_range_of(DWORD code) {
  int lo = 0;
  int hi = unicode_range_count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    const UNICODE_RANGE& row = unicode_ranges[mid];
    if (code < row.first) {
      hi = mid - 1;
    } else if (code > row.last) {
      lo = mid + 1;
    } else {
      return &row;
    }
  }
  return &unicode_ranges[unicode_range_count];
}

int class_in_list(DWORD code, const WCHAR* class_list) {
  if (class_list == nullptr) return 1;
  DWORD wanted = unicode_range_of(code)->script_class;
  for (const WCHAR* p = class_list;; ++p) {
    if (static_cast<DWORD>(*p) == wanted) return 1;
    if (*p == 0) return 0;
  }
}

int get_simple_char_dir(DWORD code) {
  switch (get_char_dir(code)) {
    case BIDI_L:
    case BIDI_EN:
    case BIDI_ET:
    case BIDI_AN:
      return DIRECTION_LEFT_TO_RIGHT;
    case BIDI_R:
    case BIDI_AL:
      return DIRECTION_RIGHT_TO_LEFT;
    default:
      return DIRECTION_NEUTRAL;
  }
}
