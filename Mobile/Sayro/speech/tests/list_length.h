// The number of elements of a list from its head, for tests that count what a record holds.
#pragma once

#include "list2.h"

inline int list_length(const List2* head) {
  int count = 0;
  for (; head != nullptr; head = head->next) ++count;
  return count;
}
