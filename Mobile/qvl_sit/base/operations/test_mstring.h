// TEST_MSTRING: a pattern of attributed characters, stored in detection maps and matched
// against an MSTRING. Pattern codes stand for one character, any run, sets and ranges; the
// pattern's flag word chooses which attributes each pattern character tests.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "class_pools.h"
#include "mchar.h"

class MSTRING;

// One pattern character; also its record in map files.
struct TEST_MCHAR {
  BYTE underline;  // 0: any
  BYTE weight;
  BYTE italics;
  BYTE strikethrough;
  DWORD colour;    // VALUE_NOT_SET: any
  DWORD bcolour;
  int pointsize;
  DWORD uc;        // a code, or a pattern code (EXTENDED_CODE)
  BYTE hilight;    // 0: any
  BYTE padding[3];
};
static_assert(sizeof(TEST_MCHAR) == 24, "layout of a pattern character");
static_assert(offsetof(TEST_MCHAR, colour) == 4 && offsetof(TEST_MCHAR, uc) == 16);
static_assert(offsetof(TEST_MCHAR, hilight) == 20);

// The pattern character that accepts any attributes, with code 0.
extern const TEST_MCHAR default_test_mchar;

// Bits of the flag word: which attributes are tested.
enum TEST_FLAG : DWORD {
  TEST_ITALICS = 1,
  TEST_UNDERLINE = 2,
  TEST_STRIKETHROUGH = 4,
  TEST_WEIGHT = 8,
  TEST_COLOUR = 16,
  TEST_BCOLOUR = 32,
  TEST_HILIGHT = 64,
  TEST_POINTSIZE = 128,
};

// Objects come from the library's pattern pool, also when other modules create them.
class TEST_MSTRING {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  TEST_MSTRING();
  // One pattern character per character of the text in stored order; the flag word is
  // TEST_UNDERLINE when the text's characters carry an underline state, else 0.
  explicit TEST_MSTRING(const MSTRING& text);
  TEST_MSTRING(const TEST_MSTRING& other);
  TEST_MSTRING& operator=(const TEST_MSTRING&) = delete;
  ~TEST_MSTRING();

  // Makes room for n pattern characters (new slots not cleared); 0 when memory runs out.
  int set_count(int n);
  // Appends a default pattern character; null when the array cannot grow.
  TEST_MCHAR* append_new();
  TEST_MCHAR* Get(int i) const;
  // Replaces *target by the pattern as plain text (display_char).
  void Get(WCHAR** target) const;
  // Opens n places at position, each a copy of attributes with the next code of text; a
  // single "*", "-", "?", "[" or "]" becomes its pattern code. 0 when memory runs out.
  int insert(int position, int n, const WCHAR* text, const TEST_MCHAR* attributes);
  // The pattern character common to from..to - 1 (fields that differ accept anything).
  void combine(int from, int to, TEST_MCHAR* out) const;
  // combine, then removes from..to - 1.
  void del(int from, int to, TEST_MCHAR* out);

  // 1 when both are null, or both have the same count, flag word and characters (the padding
  // not compared); 0 when only one is null.
  static int compare(const TEST_MSTRING* a, const TEST_MSTRING* b);
  int compare(const TEST_MSTRING* other) const { return compare(this, other); }
  // 1 when the text (stored order) matches the pattern; a null text is an empty one, and a
  // null pattern matches only an empty text.
  static int match(const TEST_MSTRING* pattern, const MSTRING* text);
  static int match(const TEST_MSTRING* pattern, const MCHAR* characters, int count);
  int match(const MSTRING* text) const { return match(this, text); }
  int match(const MCHAR* characters, int count) const { return match(this, characters, count); }

  TEST_MCHAR* chars;  // a heap array
  int capacity;
  int count;
  DWORD flags;  // TEST_FLAG bits
};
static_assert(sizeof(TEST_MSTRING) == 16, "layout of a pattern");
static_assert(sizeof(TEST_MSTRING) <= class_pool_table[POOL_TEST_MSTRING].block_size);
