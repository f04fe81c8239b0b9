#include "test_mstring.h"

#include <stdlib.h>
#include <string.h>

#include "heap_strings.h"
#include "mstring.h"

const TEST_MCHAR default_test_mchar = {0, 0, 0, 0, VALUE_NOT_SET, VALUE_NOT_SET,
                                       static_cast<int>(VALUE_NOT_SET), 0, 0, {0, 0, 0}};

namespace {

TEST_MCHAR pattern_character_of(const MCHAR& c) {
  TEST_MCHAR out = default_test_mchar;
  out.underline = c.underline;
  out.weight = c.weight;
  out.italics = c.italics;
  out.strikethrough = c.strikethrough;
  out.colour = c.colour;
  out.bcolour = c.bcolour;
  out.pointsize = c.pointsize;
  out.uc = c.code;
  out.hilight = c.hilight;
  return out;
}

DWORD pattern_code_of(WCHAR c) {
  switch (c) {
    case u'*':
      return CODE_ANY_RUN;
    case u'-':
      return CODE_RANGE;
    case u'?':
      return CODE_ONE_CHARACTER;
    case u'[':
      return CODE_SET_START;
    case u']':
      return CODE_SET_END;
    default:
      return c;
  }
}

bool same_pattern_character(const TEST_MCHAR& a, const TEST_MCHAR& b) {
  return memcmp(&a, &b, offsetof(TEST_MCHAR, padding)) == 0;
}

}  // namespace

void* TEST_MSTRING::operator new(size_t size) noexcept {
  return class_pool_new(POOL_TEST_MSTRING, size);
}

void TEST_MSTRING::operator delete(void* block, size_t) noexcept {
  class_pool_delete(POOL_TEST_MSTRING, block);
}

TEST_MSTRING::TEST_MSTRING() : chars(nullptr), capacity(0), count(0), flags(TEST_UNDERLINE) {}

TEST_MSTRING::TEST_MSTRING(const MSTRING& text) : TEST_MSTRING() {
  flags = TEST_UNDERLINE & text.T_MSTRING_flags();
  if (text.length == 0 || !set_count(text.length)) return;
  for (int i = 0; i < text.length; ++i) chars[i] = pattern_character_of(text.text[i]);
}

TEST_MSTRING::TEST_MSTRING(const TEST_MSTRING& other) : TEST_MSTRING() {
  flags = other.flags;
  if (other.count > 0 && set_count(other.count)) {
    memcpy(chars, other.chars, sizeof(TEST_MCHAR) * other.count);
  }
}

TEST_MSTRING::~TEST_MSTRING() { free(chars); }

int TEST_MSTRING::set_count(int n) {
  if (n < 0) return 0;
  if (n > capacity) {
    int grown = (n | 15) + 1;
    void* array = realloc(chars, sizeof(TEST_MCHAR) * grown);
    if (array == nullptr) return 0;
    chars = static_cast<TEST_MCHAR*>(array);
    capacity = grown;
  }
  count = n;
  return 1;
}

TEST_MCHAR* TEST_MSTRING::append_new() {
  if (!set_count(count + 1)) return nullptr;
  chars[count - 1] = default_test_mchar;
  return &chars[count - 1];
}

TEST_MCHAR* TEST_MSTRING::Get(int i) const {
  if (chars == nullptr || i < 0 || i >= count) return nullptr;
  return &chars[i];
}

void TEST_MSTRING::Get(WCHAR** target) const {
  SetString(target, count);
  if (*target == nullptr) return;
  for (int i = 0; i < count; ++i) {
    DWORD code = display_char(chars[i].uc);
    (*target)[i] = static_cast<WCHAR>(code);
  }
  (*target)[count] = 0;
}

int TEST_MSTRING::insert(int position, int n, const WCHAR* text, const TEST_MCHAR* attributes) {
  if (n <= 0) return 1;
  if (text == nullptr || attributes == nullptr) return 0;
  if (position < 0) position = 0;
  if (position > count) position = count;
  TEST_MCHAR model = *attributes;  // attributes may lie in this pattern's array
  int old_count = count;
  if (!set_count(count + n)) return 0;
  memmove(&chars[position + n], &chars[position], sizeof(TEST_MCHAR) * (old_count - position));
  for (int i = 0; i < n; ++i) {
    chars[position + i] = model;
    chars[position + i].uc = n == 1 ? pattern_code_of(text[i]) : text[i];
  }
  return 1;
}

void TEST_MSTRING::combine(int from, int to, TEST_MCHAR* out) const {
  if (out == nullptr || from > to) return;
  if (from < 0) from = 0;
  if (to > count) to = count;
  if (from >= to) {
    if (count == 0) {
      *out = default_test_mchar;
    } else {
      int before = from == 0 ? 0 : from - 1;
      *out = chars[before < count ? before : count - 1];
    }
    return;
  }
  TEST_MCHAR common = chars[from];
  for (int i = from + 1; i < to; ++i) {
    const TEST_MCHAR& c = chars[i];
    if (c.underline != common.underline) common.underline = 0;
    if (c.weight != common.weight) common.weight = 0;
    if (c.italics != common.italics) common.italics = 0;
    if (c.strikethrough != common.strikethrough) common.strikethrough = 0;
    if (c.colour != common.colour) common.colour = VALUE_NOT_SET;
    if (c.bcolour != common.bcolour) common.bcolour = VALUE_NOT_SET;
    if (c.pointsize != common.pointsize) common.pointsize = static_cast<int>(VALUE_NOT_SET);
    if (c.hilight != common.hilight) common.hilight = 0;
    if (memcmp(c.padding, common.padding, sizeof(c.padding)) != 0) {
      memset(common.padding, 0, sizeof(common.padding));
    }
  }
  *out = common;
}

void TEST_MSTRING::del(int from, int to, TEST_MCHAR* out) {
  combine(from, to, out);
  if (from < 0) from = 0;
  if (to > count) to = count;
  if (from >= to) return;
  memmove(&chars[from], &chars[to], sizeof(TEST_MCHAR) * (count - to));
  count -= to - from;
}

int TEST_MSTRING::compare(const TEST_MSTRING* a, const TEST_MSTRING* b) {
  if (a == nullptr || b == nullptr) return a == b;
  if (a->count != b->count || a->flags != b->flags) return 0;
  for (int i = 0; i < a->count; ++i) {
    if (!same_pattern_character(a->chars[i], b->chars[i])) return 0;
  }
  return 1;
}
