#include "fonts.h"

#include <drawing_records.h>

#include <stdlib.h>
#include <string.h>

#include <new>

#include "model_root.h"
#include "model_status.h"

namespace {

const WCHAR display_device[] = u"DISPLAY";
const LONG unmeasured_space = (1 << 16) | 1;

// A terminated copy of a counted string, at most `room` - 1 units long, into `out`.
void copy_counted(WCHAR* out, int room, const WCHAR* text, int length) {
  int count = 0;
  if (text != nullptr)
    while (count < length && count < room - 1 && text[count] != 0) ++count;
  if (count > 0) memcpy(out, text, count * sizeof(WCHAR));
  out[count] = 0;
}

bool is_symbol_face(const WCHAR* face) { return face != nullptr && wcscmp(face, u"Marlett") == 0; }

// Makes the table hold at least `number` entries; false when memory is out.
bool grow_font_table(int number) {
  if (model->font_count >= number) return true;
  auto** table = static_cast<Base_font**>(calloc(number, sizeof(Base_font*)));
  if (table == nullptr) return false;
  if (model->font_table != nullptr)
    memcpy(table, model->font_table, model->font_count * sizeof(Base_font*));
  free(model->font_table);
  model->font_table = table;
  model->font_count = number;
  return true;
}

}  // namespace

Base_font::Base_font()
    : OsmList(&detached_head),
      name(nullptr),
      logical{},
      font_type(0),
      font_number(0),
      flags(0),
      dc(nullptr) {}

Base_font::Base_font(OsmList** list, const ENUMLOGFONTW& logical_font, int type, int number)
    : OsmList(list),
      name(_wcsdup(logical_font.elfLogFont.lfFaceName)),
      logical(logical_font),
      font_type(type),
      font_number(number),
      flags(FONT_FLAGS_PLAIN | (is_symbol_face(logical_font.elfLogFont.lfFaceName)
                                    ? FONT_FLAG_SYMBOL : 0)),
      dc(CreateDCW(display_device, nullptr, nullptr, nullptr)) {
  measure();
}

// The height field becomes the size of a space and the width field the average width; a font
// that cannot be made keeps a 1 by 1 space and the width as recorded.
void Base_font::measure() {
  logical.elfLogFont.lfOutPrecision = 0;
  logical.elfLogFont.lfClipPrecision = 0;
  logical.elfLogFont.lfQuality = 0;
  LONG space = unmeasured_space;
  HFONT font = dc != nullptr ? CreateFontIndirectW(&logical.elfLogFont) : nullptr;
  if (font != nullptr) {
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) logical.elfLogFont.lfWidth = metrics.tmAveCharWidth;
    SIZE size{};
    if (GetTextExtentPoint32W(dc, u" ", 1, &size))
      space = (static_cast<LONG>(size.cx) << 16) | (size.cy & 0xFFFF);
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  logical.elfLogFont.lfHeight = space;
}

Base_font::~Base_font() {
  free(name);
  if (model != nullptr && font_number >= 1 && font_number <= model->font_count) {
    FontTableLock lock;
    // A copy with the same number never clears the entry of the table's own font.
    if (model->font_table[font_number - 1] == this) model->font_table[font_number - 1] = nullptr;
  }
  if (dc != nullptr) DeleteDC(dc);
}

bool Base_font::FindBasefontByName(Base_font* out, LPCWSTR wanted) {
  if (out == nullptr || wanted == nullptr || model == nullptr) return false;
  FontTableLock lock;
  size_t length = wcslen(wanted);
  for (int i = 0; i < model->font_count; ++i) {
    Base_font* font = model->font_table[i];
    if (font == nullptr || font->name == nullptr || wcsncmp(font->name, wanted, length) != 0)
      continue;
    free(out->name);
    if (out->dc != nullptr) DeleteDC(out->dc);
    out->name = _wcsdup(font->name);
    out->logical = font->logical;
    out->font_type = font->font_type;
    out->font_number = font->font_number;
    out->flags = font->flags;
    out->dc = CreateDCW(display_device, nullptr, nullptr, nullptr);
    return true;
  }
  return false;
}

Base_font* make_font(const OSM_FONT_MSG& record, const WCHAR* face, int face_length,
                     const WCHAR* style_name, int style_length) {
  if (model == nullptr) return nullptr;
  ENUMLOGFONTW logical{};
  LOGFONTW& font = logical.elfLogFont;
  font.lfEscapement = record.escapement;
  font.lfWeight = record.weight;
  font.lfItalic = record.italic;
  font.lfUnderline = record.underline;
  font.lfStrikeOut = record.strike_out;
  font.lfCharSet = record.char_set;
  font.lfPitchAndFamily = record.pitch_and_family;
  copy_counted(font.lfFaceName, LF_FACESIZE, face, face_length);
  if (record.font_type == 4) copy_counted(logical.elfStyle, LF_FACESIZE, style_name, style_length);
  auto* made =
      new (std::nothrow) Base_font(&model->fonts, logical, record.font_type, record.font_number);
  if (made == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  int number = record.font_number;
  if (number >= 1) {
    FontTableLock lock;
    if (grow_font_table(number))
      model->font_table[number - 1] = made;
    else
      note_model_out_of_memory();
  }
  return made;
}

Base_font* font_by_number(int number) {
  if (model == nullptr) return nullptr;
  {
    FontTableLock lock;
    if (number >= 1 && number <= model->font_count) return model->font_table[number - 1];
  }
  for (OsmList* node = model->fonts; node != nullptr; node = node->next) {
    auto* font = static_cast<Base_font*>(node);
    if (font->font_number != number) continue;
    font->move_to_top();
    return font;
  }
  return nullptr;
}

void destroy_fonts() {
  if (model == nullptr) return;
  while (model->fonts != nullptr) delete static_cast<Base_font*>(model->fonts);
  FontTableLock lock;
  free(model->font_table);
  model->font_table = nullptr;
  model->font_count = 0;
}
