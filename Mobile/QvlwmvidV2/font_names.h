// The font families the interceptor told the model about, with the numbers their records 9
// gave them; text records name their font by that number.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <drawing_records.h>

#include "record_chain.h"

class FontNameList {
 public:
  // Text records use 1 when the face cannot be read and 0 when it is not listed.
  static constexpr int16_t face_unreadable = 1;
  static constexpr int16_t face_not_listed = 0;

  FontNameList() = default;
  ~FontNameList() { clear(); }
  FontNameList(const FontNameList&) = delete;
  FontNameList& operator=(const FontNameList&) = delete;

  void add(const WCHAR* face, int16_t number);
  // The number of a face; face_not_listed when it is not in the list.
  int16_t number_of(const WCHAR* face) const;
  // The same for a name in a buffer of the list's own length (as the platform fills one),
  // compared two units at a time: every text asks.
  int16_t number_of_name(const WCHAR (&face)[OSM_FONT_NAME_UNITS + 1]) const;
  void clear();
  int count() const { return count_; }

  // Empties the list and, for every TrueType family of `dc`, lists it and sends records 7
  // (style name), 7 (face name) and 9, numbering the families from 1.
  void enumerate(RecordChain& chain, HDC dc);

 private:
  struct Node {
    Node* next;
    WCHAR face[OSM_FONT_NAME_UNITS + 1];
    int16_t number;
  };
  // The number of the first node whose face `same` takes, the node found last tried first.
  template <class Same>
  int16_t find_number(Same same) const;

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  mutable const Node* found_last_ = nullptr;  // what number_of found last (its caller's lock)
  int count_ = 0;
};

// The face name of a device context's font as record 6 numbers it.
int16_t font_number_of_dc(const FontNameList& fonts, HDC dc);
