// The colour test that every focus rule uses, with its patterns, and the colour lists of the
// detection filters (a count and a heap array, stored unaligned).
#include <string.h>

#include <new>

#include "detect_filter.h"
#include "focus_rule_searches.h"
#include "system_colours.h"

namespace {

constexpr DWORD HIGH_BYTE = 0xFF000000;
constexpr DWORD LOW_BYTES = 0x00FFFFFF;

// 0x87000000 + n, and 0xC7000000 + n (the same with the platform's system-colour index flag):
// the current value of system colour n.
bool matches_system_colour(DWORD pattern, DWORD colour) {
  DWORD index = pattern & LOW_BYTES;
  if (index >= static_cast<DWORD>(sysc.count) || index >= SYSTEM_COLOUR_COUNT) return false;
  DWORD value = sysc.colours[index];
  return value != COLOUR_NONE && value == colour;
}

DWORD* colour_words(const COLOUR_RULE* rule) {
  DWORD* words;
  memcpy(&words, &rule->colours, sizeof words);
  return words;
}

}  // namespace

int colour_compare(unsigned long pattern, unsigned long colour) {
  if (pattern == COLOUR_ANY) return 1;
  if (pattern == COLOUR_ANY_PLAIN) return (colour & HIGH_BYTE) == 0;
  if (pattern == COLOUR_ANY_CLASS_82) return (colour & HIGH_BYTE) == 0x82000000;
  DWORD high = pattern & HIGH_BYTE;
  if (high == COLOUR_SYSTEM || high == COLOUR_SYSTEM_INDEXED)
    return matches_system_colour(pattern, colour);
  return pattern == colour;
}

void add_colourrule(COLOUR_RULE* rule, unsigned long colour) {
  DWORD count = rule->count;
  auto* grown = new (std::nothrow) DWORD[count + 1];
  if (grown == nullptr) return;
  DWORD* old = colour_words(rule);
  if (count != 0 && old != nullptr) memcpy(grown, old, count * sizeof(DWORD));
  delete[] old;
  grown[count] = colour;
  memcpy(&rule->colours, &grown, sizeof grown);
  rule->count = count + 1;
}

bool in_colourrule(const COLOUR_RULE* rule, unsigned long colour) {
  const DWORD* words = colour_words(rule);
  if (words == nullptr) return false;
  for (DWORD i = rule->count; i > 0; --i) {
    if (colour_compare(words[i - 1], colour)) return true;
  }
  return false;
}
