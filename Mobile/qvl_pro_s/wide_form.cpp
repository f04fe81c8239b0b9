// Writing markup back by name: the wide form of a 32-bit form, and the markup of a text in
// the private-use form.
#include <initializer_list>
#include <new>

#include "prompt_codes.h"
#include "prompt_elements.h"
#include "prompt_markup.h"

namespace {

// Appends to a buffer of fixed room (what does not fit is cut), or only measures when there
// is no buffer.
class WideWriter {
 public:
  WideWriter(WCHAR* buffer, int capacity) : buffer_(buffer), capacity_(capacity) {}

  void put(WCHAR c) {
    if (buffer_ == nullptr) {
      ++length_;
    } else if (length_ < capacity_ - 1) {
      buffer_[length_++] = c;
    }
  }

  void put(const WCHAR* text) {
    while (*text != 0) put(*text++);
  }

  void put_element(WCHAR opener, const PROMPT_ELEMENT& element, WCHAR closer) {
    put(opener);
    put(element.name);
    put(closer);
  }

  // "!B%02x%02x!" with lower-case digits.
  void put_braille_cell(unsigned high, unsigned low) {
    static const char digits[] = "0123456789abcdef";
    put(u'!');
    put(u'B');
    for (unsigned byte : {high, low}) {
      put(static_cast<WCHAR>(digits[byte >> 4 & 0xF]));
      put(static_cast<WCHAR>(digits[byte & 0xF]));
    }
    put(u'!');
  }

  // Terminates the text; the length written (or measured).
  int finish() {
    if (buffer_ != nullptr && capacity_ > 0) buffer_[length_] = 0;
    return length_;
  }

 private:
  WCHAR* buffer_;
  int capacity_;
  int length_ = 0;
};

bool in_range(DWORD code, DWORD first, DWORD end) { return code >= first && code < end; }

// Writes the element of a tag, mode or field code; false for a code past its table, which
// names nothing.
bool put_named_code(WideWriter& out, DWORD code) {
  const PROMPT_ELEMENT* table = prompt_fields;
  DWORD row = code - PROMPT_FIELD_BASE, rows = PROMPT_FIELD_COUNT;
  WCHAR opener = u'[', closer = u']';
  if (in_range(code, PROMPT_MODE_BASE, PROMPT_MODE_END)) {
    table = prompt_modes, row = code - PROMPT_MODE_BASE, rows = PROMPT_MODE_COUNT;
    opener = u'(', closer = u')';
  } else if (in_range(code, PROMPT_TAG_BASE, PROMPT_TAG_END)) {
    table = prompt_tags, row = code - PROMPT_TAG_BASE, rows = PROMPT_TAG_COUNT;
    opener = closer = u'!';
  }
  if (row >= rows) return false;
  out.put_element(opener, table[row], closer);
  return true;
}

bool is_named_code(DWORD code) {
  return in_range(code, PROMPT_TAG_BASE, PROMPT_MODE_END) ||
         in_range(code, PROMPT_FIELD_BASE, PROMPT_FIELD_END);
}

// Writes the element of one code of the 32-bit form (two for a Braille pair); returns the
// number of codes used. A high Braille byte without its low byte, and a named code past its
// table, are dropped.
int put_code(WideWriter& out, const DWORD* code) {
  if (in_range(code[0], PROMPT_BRAILLE_HI_BASE, PROMPT_BRAILLE_HI_END)) {
    if (!in_range(code[1], PROMPT_BRAILLE_LO_BASE, PROMPT_BRAILLE_LO_END)) return 1;
    out.put_braille_cell(code[0] - PROMPT_BRAILLE_HI_BASE, code[1] - PROMPT_BRAILLE_LO_BASE);
    return 2;
  }
  if (in_range(code[0], PROMPT_BRAILLE_LO_BASE, PROMPT_BRAILLE_LO_END)) {
    out.put_braille_cell(0, code[0] - PROMPT_BRAILLE_LO_BASE);
  } else if (is_named_code(code[0])) {
    put_named_code(out, code[0]);
  } else {
    out.put(static_cast<WCHAR>(code[0]));
  }
  return 1;
}

// A character that would begin or end an element, or escape the next one, when markup is
// read again.
bool needs_escape(WCHAR c) {
  switch (c) {
    case '[': case ']': case '(': case ')': case '{': case '}':
    case '<': case '>': case '|': case '!': case '\\':
      return true;
    default:
      return false;
  }
}

// Writes the markup of one unit of the private-use form (two for a Braille pair); returns
// the number of units used. A private-use unit past the element tables stays as it is.
int put_private_use_unit(WideWriter& out, const WCHAR* unit) {
  DWORD code = unit[0] + PRIVATE_USE_DISTANCE;
  if (unit[0] == LEFT_TO_RIGHT_MARK || unit[0] == RIGHT_TO_LEFT_MARK) {
    int row = unit[0] == LEFT_TO_RIGHT_MARK ? LEFT_TO_RIGHT_TAG : RIGHT_TO_LEFT_TAG;
    out.put_element(u'!', prompt_tags[row], u'!');
  } else if (in_range(code, PROMPT_BRAILLE_HI_BASE, PROMPT_BRAILLE_LO_END)) {
    const DWORD codes[2] = {code, unit[1] + PRIVATE_USE_DISTANCE};
    return put_code(out, codes);
  } else if (is_named_code(code)) {
    if (!put_named_code(out, code)) out.put(unit[0]);
  } else if (unit[0] == '\n' || unit[0] == '\t') {
    out.put(u'\\');
    out.put(unit[0] == '\n' ? u'n' : u't');
  } else {
    if (needs_escape(unit[0])) out.put(u'\\');
    out.put(unit[0]);
  }
  return 1;
}

void expand_into(WideWriter& out, const WCHAR* text) {
  while (*text != 0) text += put_private_use_unit(out, text);
}

}  // namespace

int render_prompt_wide(WCHAR* buffer, int capacity, const DWORD* codes) {
  WideWriter out(buffer, capacity);
  while (*codes != 0) codes += put_code(out, codes);
  return out.finish();
}

// Measures first, so that the markup is never cut however much it grows.
WCHAR* expand_private_use_prompt(const WCHAR* text) {
  if (text == nullptr) return nullptr;
  WideWriter measure(nullptr, 0);
  expand_into(measure, text);
  int length = measure.finish();
  WCHAR* markup = new (std::nothrow) WCHAR[length + 1];
  if (markup == nullptr) return nullptr;
  WideWriter out(markup, length + 1);
  expand_into(out, text);
  out.finish();
  return markup;
}
