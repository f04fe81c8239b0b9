// A small focus class for the tests of the focus base, the choice and the focus search: its
// CompareType is chosen (0 to 5 for the library's families, 100 or more for the reader's),
// and it counts the foci destroyed.
#pragma once

#include "focus.h"

inline int test_foci_destroyed = 0;

class TestFocus : public Focus {
 public:
  TestFocus(unsigned long method, LIST3* list, DWORD compare_type = 0)
      : Focus(method, list), compare_type(compare_type) {}
  TestFocus(const TestFocus& other) = default;
  TestFocus& operator=(const TestFocus& other) = default;
  ~TestFocus() override { ++test_foci_destroyed; }
  int match(FocusRule*, location*) override { return 1; }
  int Compare(Focus*) override { return 1; }
  DWORD CompareType() override { return compare_type; }

  DWORD compare_type;
};

inline int list_count(const LIST3& list) {
  int count = 0;
  for (List3* element = list.first; element != nullptr; element = element->next) ++count;
  return count;
}

inline RECT rect_of(const location& loc) { return loc.rectangle; }

inline bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
