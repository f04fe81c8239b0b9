// One pass over markup, in place: literal runs between elements are converted as they end,
// escapes are resolved by shifting the rest of the text left, and an element's name is cut
// at its closer and looked up in the element tables.
#include <type_traits>

#include "lead_bytes.h"
#include "prompt_codes.h"
#include "prompt_elements.h"
#include "prompt_markup.h"
#include "string32.h"

namespace {

template <class Char>
bool is_opener(Char c) {
  return c == '!' || c == '\\' || c == '[' || c == '(';
}

// The closer set: no element name can hold one of these.
template <class Char>
bool is_closer(Char c) {
  switch (c) {
    case '[': case ']': case '(': case ')': case '{': case '}':
    case '<': case '>': case '|': case '!':
      return true;
    default:
      return false;
  }
}

template <class Char>
Char closer_of(Char opener) {
  return opener == '[' ? ']' : opener == '(' ? ')' : '!';
}

template <class Char>
class MarkupParser {
 public:
  MarkupParser(Char* text, DWORD* codes, int capacity, UINT code_page)
      : text_(text), end_(text), codes_(codes), capacity_(capacity), code_page_(code_page) {
    while (*end_ != 0) ++end_;
  }

  bool parse(int* count) {
    Char* run = text_;
    for (;;) {
      Char* stop = scan_literal(run);
      store_run(run, stop);
      if (*stop == 0) break;
      run = parse_element(stop);
      if (run == nullptr) return false;
    }
    codes_[used_] = 0;
    *count = used_;
    return true;
  }

 private:
  static constexpr bool is_narrow = std::is_same_v<Char, char>;

  // In 8-bit text a lead byte and its trail byte are one character.
  Char* next_char(Char* p) const {
    if constexpr (is_narrow) {
      if (is_lead_byte(static_cast<BYTE>(*p)) && p[1] != 0) return p + 2;
    }
    return p + 1;
  }

  // Scans literal text from `p` up to the next opener or the end, resolving escapes.
  Char* scan_literal(Char* p) {
    while (*p != 0 && !is_opener(*p)) p = next_char(p);
    while (*p == '\\') {
      p = resolve_escape(p);
      while (*p != 0 && !is_opener(*p)) p = next_char(p);
    }
    return p;
  }

  // Puts the escaped character in place of the backslash and closes the gap; a backslash at
  // the end stays. Returns where scanning goes on.
  Char* resolve_escape(Char* backslash) {
    Char escaped = backslash[1];
    if (escaped == 0) return backslash + 1;
    *backslash = escaped == 'n' ? Char('\n') : escaped == 't' ? Char('\t') : escaped;
    for (Char* p = backslash + 1; p < end_; ++p) *p = p[1];
    --end_;
    return next_char(backslash);
  }

  // Returns where the next run starts, or null for an invalid element.
  Char* parse_element(Char* opener) {
    Char* name = opener + 1;
    Char* closer = name;
    while (*closer != 0 && !is_closer(*closer)) closer = next_char(closer);
    if (*closer != closer_of(*opener)) return nullptr;
    *closer = 0;
    bool known = *opener == '!'   ? store_tag(name)
                 : *opener == '(' ? store_row(find_prompt_mode(name), PROMPT_MODE_BASE)
                                  : store_row(find_prompt_field(name), PROMPT_FIELD_BASE);
    return known ? closer + 1 : nullptr;
  }

  bool store_row(int row_plus_one, DWORD base) {
    if (row_plus_one == 0) return false;
    store(base + static_cast<DWORD>(row_plus_one - 1));
    return true;
  }

  bool store_tag(const Char* name) {
    int row_plus_one = find_prompt_tag(name);
    if (row_plus_one == 0) return store_braille_cell(name);
    int row = row_plus_one - 1;
    if (row == LEFT_TO_RIGHT_TAG) {
      store(LEFT_TO_RIGHT_MARK);
    } else if (row == RIGHT_TO_LEFT_TAG) {
      store(RIGHT_TO_LEFT_MARK);
    } else if (is_narrow && row == PRODUCT_NAME_TAG) {
      for (const char* c = PRODUCT_NAME_TEXT; *c != 0; ++c) store(static_cast<BYTE>(*c));
    } else {
      store(PROMPT_TAG_BASE + static_cast<DWORD>(row));
    }
    return true;
  }

  bool store_braille_cell(const Char* name) {
    unsigned cell;
    if (!parse_braille_cell(name, &cell)) return false;
    if ((cell >> 8) != 0) store(PROMPT_BRAILLE_HI_BASE + (cell >> 8));
    store(PROMPT_BRAILLE_LO_BASE + (cell & 0xFF));
    return true;
  }

  // Codes that would leave no room for the terminator are cut.
  int room() const { return capacity_ - 1 - used_; }

  void store(DWORD code) {
    if (room() > 0) codes_[used_++] = code;
  }

  void store_run(Char* begin, Char* end) {
    if constexpr (is_narrow) {
      convert_run(begin, end);
    } else {
      for (Char* p = begin; p < end; ++p) store(*p);
    }
  }

  // Converts an 8-bit run with the code page straight into the output, then widens the
  // units there. A byte never gives more than one unit, so a run cut to the room at a
  // character boundary always fits; a run the code page rejects adds nothing.
  void convert_run(char* begin, char* end) {
    if (begin == end || room() <= 0) return;
    char* cut = begin;
    while (cut < end && next_char(cut) - begin <= room()) cut = next_char(cut);
    DWORD* out = codes_ + used_;
    int units = MultiByteToWideChar(code_page_, 0, begin, static_cast<int>(cut - begin),
                                    reinterpret_cast<WCHAR*>(out), room());
    if (units <= 0) return;
    widen_in_place(out, units);
    used_ += units;
  }

  Char* text_;
  Char* end_;  // the terminator, which moves left as escapes are resolved
  DWORD* codes_;
  int capacity_;
  UINT code_page_;
  int used_ = 0;
};

}  // namespace

int parse_prompt_markup(char* text, DWORD* codes, int capacity, UINT code_page, int* count) {
  if (capacity < 1) return 0;
  ensure_lead_byte_table();
  return MarkupParser<char>(text, codes, capacity, code_page).parse(count) ? 1 : 0;
}

int parse_prompt_markup_w(WCHAR* text, DWORD* codes, int capacity, int* count) {
  if (capacity < 1) return 0;
  return MarkupParser<WCHAR>(text, codes, capacity, CP_ACP).parse(count) ? 1 : 0;
}
