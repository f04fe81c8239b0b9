// Items of list boxes and combo boxes.
#include "gwes/controls/string_list.h"

#include <algorithm>

namespace host::gwes {

std::u16string folded_text(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = c + 32;
  return out;
}

std::u16string text_from(LPARAM pointer) {
  auto* text = reinterpret_cast<LPCWSTR>(pointer);
  if (text == nullptr) return {};
  const char16_t* end = text;
  while (*end) ++end;
  return std::u16string(text, end);
}

int StringList::add(std::u16string text) {
  if (!sorted_) return insert(-1, std::move(text));
  std::u16string key = folded_text(text);
  auto at = std::find_if(items_.begin(), items_.end(),
                         [&](const ListItem& item) { return folded_text(item.text) > key; });
  auto placed = items_.insert(at, ListItem{std::move(text)});
  return static_cast<int>(placed - items_.begin());
}

int StringList::insert(int index, std::u16string text) {
  if (index == -1) index = count();
  if (index < 0 || index > count()) return -1;
  items_.insert(items_.begin() + index, ListItem{std::move(text)});
  return index;
}

bool StringList::remove(int index) {
  if (!valid(index)) return false;
  items_.erase(items_.begin() + index);
  return true;
}

int StringList::find(int start, const std::u16string& text, bool exact) const {
  std::u16string key = folded_text(text);
  int n = count();
  for (int step = 1; step <= n; ++step) {
    int index = ((start < 0 ? -1 : start) + step) % n;
    std::u16string item = folded_text(items_[index].text);
    if (exact ? item == key : item.compare(0, key.size(), key) == 0) return index;
  }
  return -1;
}

int StringList::copy_text(int index, LPWSTR out) const {
  if (!valid(index) || out == nullptr) return -1;
  const std::u16string& text = items_[index].text;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return static_cast<int>(text.size());
}

int StringList::add(std::u16string text, int& current) {
  int at = add(std::move(text));
  if (current >= at) ++current;
  return at;
}

int StringList::insert(int index, std::u16string text, int& current) {
  int at = insert(index, std::move(text));
  if (at >= 0 && current >= at) ++current;
  return at;
}

bool StringList::remove(int index, int& current) {
  if (!remove(index)) return false;
  if (current == index) current = -1;
  else if (current > index) --current;
  return true;
}

}  // namespace host::gwes
