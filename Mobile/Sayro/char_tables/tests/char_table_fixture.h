// Character tables in a fresh device root: fixtures written by the table writer into the
// language folder "\Lang".
#pragma once

#include <gtest/gtest.h>
#include <host/file_hooks.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "char_table_writer.h"
#include "char_tables.h"
#include "heap_strings.h"

// A small table: two letters, a word shared by several descriptions, a literal description,
// and the representative entry of the ideographs.
inline std::vector<CharTableSourceEntry> small_table_entries() {
  return {
      {u'b', 2, 2, u"bee", u"bravo"},
      {u'A', 1, 2, u"capital a", u"capital alpha"},
      {u',', 0, 4, u"comma", u"  literal,  kept  "},
      {CJK_IDEOGRAPH, 0, 2, u"ideograph_character", u"han_ideograph"},
  };
}

inline std::string as_text(const std::vector<BYTE>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class CharTableFiles : public ::testing::Test {
 protected:
  void TearDown() override { host::clear_file_hooks(); }

  void write_table(const std::string& name, const std::vector<BYTE>& bytes) const {
    root.write_file("Lang/" + name, as_text(bytes));
  }
  void write_companion(const std::string& name, const std::string& text) const {
    root.write_file("Lang/" + name, text);
  }

  host::testing::TemporaryDeviceRoot root{"char_tables"};
};

// An item that frees its own text.
struct FilledItem : SpeechItem {
  ~FilledItem() { DeleteString(&own_text); }
};
