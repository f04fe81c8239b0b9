// The Unicode tables of canonical composition (tools/make_normalization_tables.py writes the
// rows): combining classes, canonical decompositions by character, composing pairs by pair.
#pragma once

struct CombiningClassRange {
  unsigned short first;
  unsigned short last;
  unsigned char combining_class;
};

struct DecompositionRow {
  unsigned short character;
  unsigned short first;
  unsigned short second;  // 0 for a decomposition into one character
};

struct CompositionPair {
  unsigned short first;
  unsigned short second;
  unsigned short composite;
};

extern const CombiningClassRange combining_class_ranges[];
extern const unsigned combining_class_range_count;
extern const DecompositionRow decomposition_rows[];  // by character
extern const unsigned decomposition_row_count;
extern const CompositionPair composition_pairs[];  // by first, then second
extern const unsigned composition_pair_count;
