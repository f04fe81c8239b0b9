// What a character is: its script class and general category (for marking characters of
// chosen scripts or punctuation for verbose reading) and its bidirectional class (which
// decides the reading direction of attributed text), for the plane U+0000..U+FFFF.
#pragma once

#include <windows.h>

#include <array>

// A row of the script table: codes first..last share one class and one general category.
struct UNICODE_RANGE {
  DWORD first;
  DWORD last;
  DWORD script_class;  // 0 unknown, 1 Latin, 2..16 the script Common by category, 17.. scripts
  DWORD category;      // 0 Cn, 1 L& (cased letters), 5 Lm, 6 Lo, 7 Mn, ... 30 Co
};

// The sorted rows without overlaps, then the default row {0, 0x10FFFF, 0, 0}.
extern const int unicode_range_count;
extern const UNICODE_RANGE unicode_ranges[];

// The row that holds the code, or the default row.
const UNICODE_RANGE* unicode_range_of(DWORD code);
// 1 when the list is null or holds the character whose value is the code's class; a class
// of 0 is always found, at the list's terminator.
int class_in_list(DWORD code, const WCHAR* class_list);

// Bidirectional classes, numbered as the bidirectional algorithm lists its types.
enum BIDI_CLASS : int {
  BIDI_NONE, BIDI_L, BIDI_LRE, BIDI_LRO, BIDI_R, BIDI_AL, BIDI_RLE, BIDI_RLO, BIDI_PDF,
  BIDI_EN, BIDI_ES, BIDI_ET, BIDI_AN, BIDI_CS, BIDI_NSM, BIDI_BN, BIDI_B, BIDI_S, BIDI_WS,
  BIDI_ON, BIDI_BEYOND_PLANE
};

// Simple directions of a class.
enum SIMPLE_DIRECTION : int { DIRECTION_LEFT_TO_RIGHT, DIRECTION_RIGHT_TO_LEFT, DIRECTION_NEUTRAL };

// A block of 256 code points: its class, or a page of 256 classes when they differ.
struct BIDI_BLOCK {
  DWORD default_class;
  const BYTE* page;
};
extern const std::array<BIDI_BLOCK, 256> bidi_blocks;

// The code's bidirectional class; BIDI_BEYOND_PLANE above 0xFFFF.
int get_char_dir(DWORD code);
// The simple direction of get_char_dir (code).
int get_simple_char_dir(DWORD code);
