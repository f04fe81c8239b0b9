// The items of a list box or of a combo box's list: texts with a data word, kept sorted
// when asked, searched by prefix or whole text without regard to case.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host::gwes {

struct ListItem {
  std::u16string text;
  LPARAM data = 0;
  bool selected = false;
};

class StringList {
 public:
  explicit StringList(bool sorted) : sorted_(sorted) {}
  int count() const { return static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  ListItem& at(int index) { return items_[index]; }
  // Adds at the end (or in sorted place); returns the index.
  int add(std::u16string text);
  // Inserts before `index` (-1: at the end); -1 when the index is out of range.
  int insert(int index, std::u16string text);
  bool remove(int index);
  // The same, keeping `current` (an item index, -1 for none) on the same item; the removed
  // item's index becomes -1.
  int add(std::u16string text, int& current);
  int insert(int index, std::u16string text, int& current);
  bool remove(int index, int& current);
  void clear() { items_.clear(); }
  // The first item after `start` (wrapping; -1 starts at the top) whose text begins with
  // (or, `exact`, equals) `text`; -1 when none.
  int find(int start, const std::u16string& text, bool exact) const;
  // Copies an item's text into `out` with its terminator; returns its length or -1.
  int copy_text(int index, LPWSTR out) const;

 private:
  bool sorted_;
  std::vector<ListItem> items_;
};

std::u16string folded_text(const std::u16string& text);
std::u16string text_from(LPARAM pointer);

// A control's state object, kept in its window's first extra word.
template <class State>
State* control_state(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongW(hwnd, 0));
}

}  // namespace host::gwes
