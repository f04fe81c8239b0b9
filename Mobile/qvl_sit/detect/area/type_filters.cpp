// Set operations on TYPE_FILTER. The sets may sit at any byte of a packed record, so every
// access copies the two words out and back.
#include <string.h>

#include "area_types.h"

namespace {

struct Words {
  DWORD low, high;
  bool empty() const { return (low | high) == 0; }
};

Words load(const TYPE_FILTER* set) {
  Words words;
  memcpy(&words, set, sizeof words);
  return words;
}

void store(TYPE_FILTER* set, Words words) { memcpy(set, &words, sizeof words); }

template <class Combine>
int combine_into(TYPE_FILTER* out, const TYPE_FILTER* a, const TYPE_FILTER* b, Combine combine) {
  Words x = load(a), y = load(b);
  Words result{combine(x.low, y.low), combine(x.high, y.high)};
  store(out, result);
  return !result.empty();
}

DWORD or_words(DWORD x, DWORD y) { return x | y; }
DWORD and_words(DWORD x, DWORD y) { return x & y; }
DWORD xor_words(DWORD x, DWORD y) { return x ^ y; }

}  // namespace

const TYPE_FILTER zero_filt = {{0, 0}};

int or_type_filter(TYPE_FILTER* a, const TYPE_FILTER* b) { return combine_into(a, a, b, or_words); }
int and_type_filter(TYPE_FILTER* a, const TYPE_FILTER* b) {
  return combine_into(a, a, b, and_words);
}
int xor_type_filter(TYPE_FILTER* a, const TYPE_FILTER* b) {
  return combine_into(a, a, b, xor_words);
}
int or_type_filter_to(TYPE_FILTER* out, const TYPE_FILTER* a, const TYPE_FILTER* b) {
  return combine_into(out, a, b, or_words);
}
int and_type_filter_to(TYPE_FILTER* out, const TYPE_FILTER* a, const TYPE_FILTER* b) {
  return combine_into(out, a, b, and_words);
}
int xor_type_filter_to(TYPE_FILTER* out, const TYPE_FILTER* a, const TYPE_FILTER* b) {
  return combine_into(out, a, b, xor_words);
}

int test_type_filter(const TYPE_FILTER* a, const TYPE_FILTER* b) {
  Words x = load(a), y = load(b);
  return ((x.low & y.low) | (x.high & y.high)) != 0;
}

void type_filter_transfer_bits(TYPE_FILTER* a, const TYPE_FILTER* b, const TYPE_FILTER* mask) {
  Words x = load(a), y = load(b), m = load(mask);
  store(a, {(x.low & ~m.low) | (y.low & m.low), (x.high & ~m.high) | (y.high & m.high)});
}

int equal_type_filter(const TYPE_FILTER* a, const TYPE_FILTER* b) {
  Words x = load(a), y = load(b);
  return x.low == y.low && x.high == y.high;
}

int subset_type_filter(const TYPE_FILTER* a, const TYPE_FILTER* b) {
  Words x = load(a), y = load(b);
  return (x.low & ~y.low) == 0 && (x.high & ~y.high) == 0;
}

void set_type_filter(TYPE_FILTER* set, DWORD stored_index) {
  Words words{0, 0};
  if (stored_index != 0 && stored_index < 64) {
    if (stored_index < 32)
      words.low = 1u << stored_index;
    else
      words.high = 1u << (stored_index - 32);
  }
  store(set, words);
}

void type_filter_from_list(const AREA_TYPE* list, TYPE_FILTER* set) {
  store(set, {0, 0});
  for (; list != nullptr && *list != INVALID; ++list)
    or_type_filter(set, &area_data[*list].own_set);
}
