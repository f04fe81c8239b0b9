// The font name list and the font records of INIT.
#include "font_names.h"

#include "record_writers.h"

#include <string.h>

namespace {

bool same_face(const WCHAR* a, const WCHAR* b) {
  for (int i = 0; i < OSM_FONT_NAME_UNITS; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

// The same for two names in buffers of 32 units (anything may follow a terminator).
bool same_face_name(const WCHAR* a, const WCHAR* b) {
  for (int i = 0; i + 1 < OSM_FONT_NAME_UNITS; i += 2) {
    uint32_t x, y;
    memcpy(&x, a + i, sizeof(x));
    memcpy(&y, b + i, sizeof(y));
    // Little-endian: the first unit of the pair is the low half.
    if (x != y) return (x & 0xFFFF) == 0 && (y & 0xFFFF) == 0;
    if ((x & 0xFFFF) == 0 || (x >> 16) == 0) return true;
  }
  return a[OSM_FONT_NAME_UNITS - 1] == b[OSM_FONT_NAME_UNITS - 1];
}

struct Enumeration {
  FontNameList* list;
  RecordChain* chain;
  int16_t next_number;
};

int CALLBACK on_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(context);
  if ((type & TRUETYPE_FONTTYPE) == 0 || font == nullptr) return 1;
  const auto* full = reinterpret_cast<const ENUMLOGFONTW*>(font);
  int16_t number = enumeration.next_number++;
  enumeration.list->add(font->lfFaceName, number);
  FontFields fields{static_cast<int16_t>(type), number, static_cast<int16_t>(font->lfEscapement),
                    static_cast<int16_t>(font->lfWeight), font->lfItalic, font->lfUnderline,
                    font->lfStrikeOut, font->lfCharSet, font->lfPitchAndFamily};
  append_font_family(*enumeration.chain, fields, full->elfStyle, font->lfFaceName);
  return 1;
}

}  // namespace

void FontNameList::add(const WCHAR* face, int16_t number) {
  Node* node = new Node{nullptr, {}, number};
  for (int i = 0; face != nullptr && i < OSM_FONT_NAME_UNITS && face[i] != 0; ++i)
    node->face[i] = face[i];
  if (last_ != nullptr) last_->next = node;
  else first_ = node;
  last_ = node;
  ++count_;
}

// Texts come in runs of one face: the face found last is compared first (it is the first node
// with its face, so the answer is the same).
template <class Same>
int16_t FontNameList::find_number(Same same) const {
  if (found_last_ != nullptr && same(found_last_->face)) return found_last_->number;
  for (const Node* node = first_; node != nullptr; node = node->next)
    if (same(node->face)) {
      found_last_ = node;
      return node->number;
    }
  return face_not_listed;
}

int16_t FontNameList::number_of(const WCHAR* face) const {
  return find_number([face](const WCHAR* listed) { return same_face(listed, face); });
}

int16_t FontNameList::number_of_name(const WCHAR (&face)[OSM_FONT_NAME_UNITS + 1]) const {
  return find_number([&face](const WCHAR* listed) { return same_face_name(listed, face); });
}

void FontNameList::clear() {
  while (first_ != nullptr) {
    Node* next = first_->next;
    delete first_;
    first_ = next;
  }
  last_ = nullptr;
  found_last_ = nullptr;
  count_ = 0;
}

void FontNameList::enumerate(RecordChain& chain, HDC dc) {
  clear();
  if (dc == nullptr) return;
  Enumeration enumeration{this, &chain, 1};
  EnumFontFamiliesW(dc, nullptr, on_family, reinterpret_cast<LPARAM>(&enumeration));
}

int16_t font_number_of_dc(const FontNameList& fonts, HDC dc) {
  static_assert(LF_FACESIZE == OSM_FONT_NAME_UNITS + 1);
  WCHAR face[LF_FACESIZE] = {};
  if (dc == nullptr || GetTextFaceW(dc, LF_FACESIZE, face) <= 0)
    return FontNameList::face_unreadable;
  return fonts.number_of_name(face);
}
