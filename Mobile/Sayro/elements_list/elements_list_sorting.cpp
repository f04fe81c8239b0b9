// The list's four sort orders. Every order ends its ties by the collection index, so that each
// is a strict ordering and the sort gives one answer.
#include <algorithm>

#include "elements_list.h"

namespace {

bool has_text(const list_element* e) { return e->text != nullptr && e->text[0] != 0; }

// Case-insensitive comparison of two present texts.
int compare_texts(const list_element* a, const list_element* b) { return _wcsicmp(a->text, b->text); }

bool before_by_index(const list_element* a, const list_element* b) { return a->index < b->index; }

// Elements without text last (`without_text_first` false) or first.
bool before_by_text(const list_element* a, const list_element* b, bool descending) {
  bool at = has_text(a), bt = has_text(b);
  if (at != bt) return descending ? !at : at;
  if (at) {
    int c = compare_texts(a, b);
    if (c != 0) return descending ? c > 0 : c < 0;
  }
  return before_by_index(a, b);
}

// Flag bit 0 first, then no flags, then any other flags; each group by index.
int group_of(const list_element* e) {
  if (e->flags & 1) return 0;
  return e->flags == 0 ? 1 : 2;
}

bool before_by_group(const list_element* a, const list_element* b) {
  int ga = group_of(a), gb = group_of(b);
  if (ga != gb) return ga < gb;
  return before_by_index(a, b);
}

}  // namespace

void sort_list_elements(list_element** elements, int count, DWORD order) {
  if (elements == nullptr || count < 2) return;
  list_element** end = elements + count;
  switch (order) {
    case SORT_BY_TEXT:
      std::sort(elements, end,
                [](const list_element* a, const list_element* b) { return before_by_text(a, b, false); });
      return;
    case SORT_BY_TEXT_DESCENDING:
      std::sort(elements, end, [](const list_element* a, const list_element* b) { return before_by_text(a, b, true); });
      return;
    case SORT_BY_GROUP:
      std::sort(elements, end, before_by_group);
      return;
    default:
      std::sort(elements, end, before_by_index);
      return;
  }
}
