// Reading dialog templates: after each fixed header come names that are empty (one zero
// word), an ordinal (0xFFFF then the number) or a zero-terminated string; items start on
// four-byte boundaries.
#include "gwes/dialogs/dialog_template.h"

#include <cstring>

namespace host::gwes {
namespace {

class Reader {
 public:
  explicit Reader(const BYTE* start) : start_(start), at_(start) {}
  WORD word() {
    WORD value;
    std::memcpy(&value, at_, sizeof(value));
    at_ += sizeof(value);
    return value;
  }
  template <class T>
  T fixed() {
    T value;
    std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // A name: empty, an ordinal (given back as "#n", or through `ordinal`), or a string.
  std::u16string name(WORD* ordinal = nullptr) {
    WORD first = word();
    if (first == 0) return {};
    if (first == 0xFFFF) {
      WORD number = word();
      if (ordinal) *ordinal = number;
      if (ordinal) return {};
      std::u16string digits;
      do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
      } while (number != 0);
      return u"#" + digits;
    }
    std::u16string text(1, static_cast<char16_t>(first));
    for (WORD c = word(); c != 0; c = word()) text += static_cast<char16_t>(c);
    return text;
  }
  void skip(size_t bytes) { at_ += bytes; }
  void align_to_dword() {
    while ((at_ - start_) % 4 != 0) ++at_;
  }

 private:
  const BYTE* start_;
  const BYTE* at_;
};

std::u16string predefined_class(WORD ordinal) {
  switch (ordinal) {
    case 0x80: return u"button";
    case 0x81: return u"edit";
    case 0x82: return u"static";
    case 0x83: return u"listbox";
    case 0x84: return u"scrollbar";
    case 0x85: return u"combobox";
  }
  return u"static";
}

}  // namespace

DialogTemplate read_dialog_template(const DLGTEMPLATE* source) {
  Reader in(reinterpret_cast<const BYTE*>(source));
  DialogTemplate result;
  result.header = in.fixed<DLGTEMPLATE>();
  in.name();  // the menu: the phone's dialogs have none here
  result.class_name = in.name();
  result.title = in.name();
  if (result.header.style & DS_SETFONT) {
    result.point_size = in.word();
    result.font_face = in.name();
  }
  for (WORD i = 0; i < result.header.cdit; ++i) {
    in.align_to_dword();
    DialogItem item;
    item.header = in.fixed<DLGITEMTEMPLATE>();
    WORD ordinal = 0;
    item.class_name = in.name(&ordinal);
    if (ordinal != 0) item.class_name = predefined_class(ordinal);
    item.title = in.name();
    in.skip(in.word());
    result.items.push_back(std::move(item));
  }
  return result;
}

}  // namespace host::gwes
