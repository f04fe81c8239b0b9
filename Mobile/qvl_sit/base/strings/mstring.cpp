#include "mstring.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "heap_strings.h"

void* MSTRING::operator new(size_t size) noexcept { return class_pool_new(POOL_MSTRING, size); }

void MSTRING::operator delete(void* block, size_t) noexcept { class_pool_delete(POOL_MSTRING, block); }

MSTRING::MSTRING(int direction_)
    : text(nullptr),
      length(0),
      capacity(0),
      direction(direction_),
      font(nullptr),
      pointsize(static_cast<int>(VALUE_NOT_SET)),
      tag(0),
      language(0),
      origin(ORIGIN_SCREEN),
      text_attribute(0) {
  init_loc(&loc);
}

MSTRING::MSTRING(const MSTRING& other) : MSTRING(other.direction) {
  copy_loc(&loc, &other.loc);
  font = other.font;
  pointsize = other.pointsize;
  origin = other.origin;
  text_attribute = other.text_attribute;
  tag = other.tag;
  // Without its array the copy stays empty; copy_of tells the caller.
  if (other.length > 0) set_characters(other.text, other.length);
}

MSTRING* MSTRING::copy_of(const MSTRING& other) {
  auto* copy = new MSTRING(other);
  if (copy != nullptr && copy->length != other.length) {
    delete copy;
    return nullptr;
  }
  return copy;
}

MSTRING::~MSTRING() {
  if (text != inline_text) free(text);
  delete_loc_region(&loc);
}

int MSTRING::make_room(int n) {
  if (n <= capacity) return 1;
  if (n < MSTRING_INLINE_CHARACTERS) {
    text = inline_text;
    capacity = n;
    return 1;
  }
  // A size whose array would not fit the address space is refused like a failed malloc.
  if (n > INT_MAX - 16 || static_cast<size_t>(n) + 16 > SIZE_MAX / sizeof(MCHAR)) return 0;
  int grown = (n | 15) + 1;
  bool was_inline = text == nullptr || text == inline_text;
  void* array = was_inline ? malloc(sizeof(MCHAR) * grown) : realloc(text, sizeof(MCHAR) * grown);
  if (array == nullptr) return 0;
  auto* heap = static_cast<MCHAR*>(array);
  if (was_inline && capacity > 0) memcpy(heap, inline_text, sizeof(MCHAR) * capacity);
  text = heap;
  capacity = grown;
  return 1;
}

int MSTRING::set_length(int n) {
  if (n < 0) return 0;
  int before = capacity;
  if (!make_room(n)) return 0;
  // New heap slots are cleared; inline ones keep what they hold.
  if (capacity > before && text != inline_text) memset(text + before, 0, sizeof(MCHAR) * (capacity - before));
  length = n;
  return 1;
}

int MSTRING::set_characters(const MCHAR* characters, int n) {
  if (n < 0 || (n > 0 && characters == nullptr)) return 0;
  if (!make_room(n)) return 0;
  if (n > 0) memmove(text, characters, sizeof(MCHAR) * n);
  if (text != nullptr && capacity > n) memset(text + n, 0, sizeof(MCHAR) * (capacity - n));
  length = n;
  return 1;
}

MCHAR* MSTRING::Get(int i) const {
  if (text == nullptr || i < 0 || i >= length) return nullptr;
  return &text[stored_index(i)];
}

MCHAR* MSTRING::GetPhysChar(int i) const {
  if (text == nullptr || i < 0 || i >= length) return nullptr;
  return &text[i];
}

DWORD MSTRING::code_at(int i) const {
  const MCHAR* c = Get(i);
  return c == nullptr ? 0 : c->code;
}

void MSTRING::plain_text(WCHAR** target, bool reading_order, bool display) const {
  int count = text == nullptr ? 0 : length;
  SetString(target, count);
  if (*target == nullptr) return;
  for (int i = 0; i < count; ++i) {
    DWORD code = text[reading_order ? stored_index(i) : i].code;
    if (display) code = display_char(code);
    (*target)[i] = code > 0xFFFF ? u'?' : static_cast<WCHAR>(code);
  }
  (*target)[count] = 0;
}

void MSTRING::Get(WCHAR** target) const { plain_text(target, true, false); }
void MSTRING::GetPhys(WCHAR** target) const { plain_text(target, false, false); }
void MSTRING::GetString(WCHAR** target) const { plain_text(target, true, true); }

MCHAR* MSTRING::append_slot() {
  if (!set_length(length + 1)) return nullptr;
  return &text[length - 1];
}

int MSTRING::Append(WCHAR c) {
  if (length > 0 && (font != nullptr || pointsize != static_cast<int>(VALUE_NOT_SET))) return 0;
  MCHAR* slot = append_slot();
  if (slot == nullptr) return 0;
  *slot = default_mchar;
  slot->code = c;
  slot->displayed_code = c;
  slot->from = origin;
  slot->protect = text_attribute;
  return 1;
}

int MSTRING::Append(const WCHAR* plain) {
  if (plain == nullptr) return 0;
  int count = 0;
  while (plain[count] != 0) ++count;
  if (count == 0) return 1;
  // A text with a font or size takes one plain character, and only as its first.
  if (font != nullptr || pointsize != static_cast<int>(VALUE_NOT_SET)) {
    if (length > 0 || !Append(plain[0])) return 0;
    return count == 1 ? 1 : 0;
  }
  // The room for all of them at once; without it, one by one as far as they go.
  int start = length;
  if (count > INT_MAX - start || !set_length(start + count)) {
    for (const WCHAR* p = plain; *p != 0; ++p)
      if (!Append(*p)) return 0;
    return 1;
  }
  MCHAR model = default_mchar;
  model.from = origin;
  model.protect = text_attribute;
  fill_mchars(text + start, count, model);
  for (int i = 0; i < count; ++i) text[start + i].code = text[start + i].displayed_code = plain[i];
  return 1;
}

int MSTRING::Append(const MCHAR* c) {
  if (c == nullptr) return 0;
  MCHAR copy = *c;  // c may lie in this text's own array, which may move
  MCHAR* slot = append_slot();
  if (slot == nullptr) return 0;
  *slot = copy;
  if (length == 1) {
    font = copy.font;
    pointsize = copy.pointsize;
  }
  loc_or_rect(&loc, &copy.rect);
  return 1;
}

int MSTRING::append_part(const MSTRING* other, int first, int count) {
  if (other == nullptr || first < 0 || count < 0 || count > other->length - first) return 0;
  bool empty = length == 0;
  if (!empty && (font != other->font || pointsize != other->pointsize)) return 0;
  if (direction != other->direction) return 0;
  if (empty) {
    font = other->font;
    pointsize = other->pointsize;
  }
  if (count == 0) return 1;
  int start = length;
  if (!set_length(length + count)) return 0;
  memmove(&text[start], &other->text[first], sizeof(MCHAR) * count);
  for (int i = start; i < length; ++i) loc_or_rect(&loc, &text[i].rect);
  return 1;
}

int MSTRING::append_mstring(const MSTRING* other) {
  return other == nullptr ? 0 : append_part(other, 0, other->length);
}

void MSTRING::displace_range(int first, int end) {
  if (first < 0) first = 0;
  if (end > length) end = length;
  for (int i = first; i < end; ++i) text[i].ref_y = text[i].rect.top - 10000;
}

void MSTRING::set_link(int n) {
  for (int i = 0; i < length; ++i) text[i].link = static_cast<WORD>((n * 4) | 1);
}

int MSTRING::is_blank() const {
  for (int i = 0; i < length; ++i) {
    const MCHAR& c = text[i];
    if ((c.code != 0x20 && c.code != 0xA0) || (c.flags & MARK_CONTENT) != 0) return 0;
  }
  return 1;
}

DWORD MSTRING::T_MSTRING_flags() const {
  DWORD found = 0;
  for (int i = 0; i < length; ++i) {
    const MCHAR& c = text[i];
    if (c.italics != 0) found |= 1;
    if (c.underline != 0) found |= 2;
    if (c.strikethrough != 0) found |= 4;
    if (c.weight != 0) found |= 8;
    if (c.colour != VALUE_NOT_SET) found |= 16;
    if (c.bcolour != VALUE_NOT_SET) found |= 32;
    if (c.hilight != 0) found |= 64;
    if (c.pointsize != static_cast<int>(VALUE_NOT_SET)) found |= 128;
  }
  return found;
}

void MSTRING::add_text(WCHAR** target) const {
  if (length > 0) {
    WCHAR* plain = nullptr;
    Get(&plain);
    AddString(target, u"\"", plain, u"\"");
    DeleteString(&plain);
  }
  string_gap = 1;
}

void set_mstring(MSTRING** holder, const MSTRING* other) {
  delete *holder;
  *holder = nullptr;
  if (other != nullptr) *holder = new MSTRING(*other);
}

void create_mstring(MSTRING** holder, const WCHAR* plain, const location* where, int origin,
                    DWORD tag, int text_attribute) {
  delete *holder;
  *holder = nullptr;
  if (plain == nullptr || plain[0] == 0) return;
  MSTRING* created = new MSTRING(0);
  if (created == nullptr) return;
  if (where != nullptr) copy_loc(&created->loc, where);
  created->origin = static_cast<BYTE>(origin);
  created->tag = tag;
  created->text_attribute = static_cast<BYTE>(text_attribute);
  created->Append(plain);
  *holder = created;
}
