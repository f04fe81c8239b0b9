// A dialog template built in memory, as a resource compiler lays it out.
#pragma once

#include <windows.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace gwes_test {

class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, short cx, short cy, const std::u16string& title, WORD point_size = 0,
                  const std::u16string& face = u"") {
    DLGTEMPLATE header{style, 0, 0, 0, 0, cx, cy};
    append(&header, sizeof(header));
    words({0, 0});  // no menu, the dialog class
    text(title);
    if (style & DS_SETFONT) {
      words({point_size});
      text(face);
    }
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD class_ordinal,
            const std::u16string& title) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    DLGITEMTEMPLATE header{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    append(&header, sizeof(header));
    words({0xFFFF, class_ordinal});
    text(title);
    words({0});  // no creation data
    WORD count;
    std::memcpy(&count, bytes_.data() + 8, sizeof(count));
    ++count;
    std::memcpy(bytes_.data() + 8, &count, sizeof(count));
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void append(const void* data, size_t size) {
    auto* p = static_cast<const BYTE*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void words(std::initializer_list<WORD> list) {
    for (WORD w : list) append(&w, sizeof(w));
  }
  void text(const std::u16string& s) {
    for (char16_t c : s) words({static_cast<WORD>(c)});
    words({0});
  }
  std::vector<BYTE> bytes_;
};

}  // namespace gwes_test
