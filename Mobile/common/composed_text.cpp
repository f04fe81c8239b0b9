#include "composed_text.h"

#include <string.h>

#include <new>

#include "canonical_composition_rows.h"

namespace {

constexpr WCHAR HANGUL_FIRST = 0xAC00, LEAD_FIRST = 0x1100, VOWEL_FIRST = 0x1161, TRAIL_FIRST = 0x11A7;
constexpr int LEAD_COUNT = 19, VOWEL_COUNT = 21, TRAIL_COUNT = 28;
constexpr int SYLLABLE_COUNT = LEAD_COUNT * VOWEL_COUNT * TRAIL_COUNT;
// The decomposition of one character: at most this many, recursively (U+1FB7 and the like).
constexpr int DECOMPOSED_LIMIT = 4;

bool is_surrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDFFF; }

const DecompositionRow* decomposition_of(WCHAR c) {
  unsigned low = 0, high = decomposition_row_count;
  while (low < high) {
    unsigned middle = (low + high) / 2;
    if (decomposition_rows[middle].character < c) low = middle + 1;
    else high = middle;
  }
  return low < decomposition_row_count && decomposition_rows[low].character == c ? &decomposition_rows[low] : nullptr;
}

// The full canonical decomposition of `c` into `out` (room for DECOMPOSED_LIMIT); the count.
int decompose(WCHAR c, WCHAR* out) {
  int offset = c - HANGUL_FIRST;
  if (offset >= 0 && offset < SYLLABLE_COUNT) {
    out[0] = static_cast<WCHAR>(LEAD_FIRST + offset / (VOWEL_COUNT * TRAIL_COUNT));
    out[1] = static_cast<WCHAR>(VOWEL_FIRST + offset % (VOWEL_COUNT * TRAIL_COUNT) / TRAIL_COUNT);
    if (offset % TRAIL_COUNT == 0) return 2;
    out[2] = static_cast<WCHAR>(TRAIL_FIRST + offset % TRAIL_COUNT);
    return 3;
  }
  const DecompositionRow* row = decomposition_of(c);
  if (row == nullptr) {
    out[0] = c;
    return 1;
  }
  WCHAR first[DECOMPOSED_LIMIT];
  int count = decompose(row->first, first);
  if (row->second != 0 && count < DECOMPOSED_LIMIT) first[count++] = row->second;
  memcpy(out, first, count * sizeof(WCHAR));
  return count;
}

WCHAR hangul_pair(WCHAR first, WCHAR second) {
  int lead = first - LEAD_FIRST, vowel = second - VOWEL_FIRST;
  if (lead >= 0 && lead < LEAD_COUNT && vowel >= 0 && vowel < VOWEL_COUNT)
    return static_cast<WCHAR>(HANGUL_FIRST + (lead * VOWEL_COUNT + vowel) * TRAIL_COUNT);
  int syllable = first - HANGUL_FIRST, trail = second - TRAIL_FIRST;
  if (syllable >= 0 && syllable < SYLLABLE_COUNT && syllable % TRAIL_COUNT == 0 && trail > 0 && trail < TRAIL_COUNT)
    return static_cast<WCHAR>(first + trail);
  return 0;
}

}  // namespace

int combining_class(WCHAR c) {
  // Most text lies below the first mark (the ranges are in order): no search for it.
  if (combining_class_range_count == 0 || c < combining_class_ranges[0].first) return 0;
  unsigned low = 0, high = combining_class_range_count;
  while (low < high) {
    unsigned middle = (low + high) / 2;
    if (combining_class_ranges[middle].last < c) low = middle + 1;
    else high = middle;
  }
  if (low < combining_class_range_count && combining_class_ranges[low].first <= c)
    return combining_class_ranges[low].combining_class;
  return 0;
}

WCHAR composed_pair(WCHAR first, WCHAR second) {
  if (WCHAR hangul = hangul_pair(first, second)) return hangul;
  unsigned low = 0, high = composition_pair_count;
  while (low < high) {
    unsigned middle = (low + high) / 2;
    const CompositionPair& pair = composition_pairs[middle];
    if (pair.first < first || (pair.first == first && pair.second < second)) low = middle + 1;
    else high = middle;
  }
  if (low < composition_pair_count && composition_pairs[low].first == first && composition_pairs[low].second == second)
    return composition_pairs[low].composite;
  return 0;
}

// Decomposes into `out`, orders each run of marks by combining class (a stable insertion),
// then composes in place: each character with the last starter before it, unless a character
// between them of the same or a higher class (or a starter) blocks it.
int compose_text(const WCHAR* text, int length, WCHAR* out, int capacity) {
  if (text == nullptr || length <= 0) return 0;
  int count = 0;
  for (int at = 0; at < length; ++at) {
    WCHAR parts[DECOMPOSED_LIMIT];
    int made = is_surrogate(text[at]) ? (parts[0] = text[at], 1) : decompose(text[at], parts);
    for (int part = 0; part < made; ++part) {
      if (count >= capacity) return -1;
      WCHAR c = parts[part];
      int c_class = combining_class(c);
      int place = count;
      while (c_class != 0 && place > 0 && combining_class(out[place - 1]) > c_class) {
        out[place] = out[place - 1];
        --place;
      }
      out[place] = c;
      ++count;
    }
  }
  int starter = -1, written = 0;
  int last_class = -1;  // the class of the last character written after the starter
  for (int at = 0; at < count; ++at) {
    WCHAR c = out[at];
    int c_class = combining_class(c);
    bool blocked = last_class != -1 && (last_class == 0 || last_class >= c_class);
    WCHAR composite = starter >= 0 && !blocked ? composed_pair(out[starter], c) : 0;
    if (composite != 0) {
      out[starter] = composite;
      continue;
    }
    if (c_class == 0) {
      starter = written;
      last_class = -1;
    } else {
      last_class = c_class;
    }
    out[written++] = c;
  }
  return written;
}

bool compose_text_in_place(WCHAR* text) {
  if (text == nullptr) return true;
  int length = static_cast<int>(wcslen(text));
  bool plain = true;
  for (int at = 0; at < length && plain; ++at) plain = text[at] < 0x300;
  if (plain) return true;
  int capacity = 3 * length;
  auto* out = new (std::nothrow) WCHAR[capacity];
  if (out == nullptr) return false;
  int written = compose_text(text, length, out, capacity);
  bool fits = written >= 0 && written <= length;
  if (fits) {
    memcpy(text, out, written * sizeof(WCHAR));
    text[written] = 0;
  }
  delete[] out;
  return fits;
}
