// Maps for the map file tests: a map with every section kind and field away from its
// default, the comparison of two maps part by part, and a fresh device root with settings
// and defaults folders. The window-rule parts live in a file of their own (the window kinds
// and the text attributes both name a STYLE_VALUE).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tagged_file_test_support.h"

class Detect_Atlas;
class DetRule;
class DetectFilter;

// The bytes of a hand-made map file: "ATL!" and then the items added.
class MapBytes {
 public:
  MapBytes() : bytes_{'A', 'T', 'L', '!'} {}
  MapBytes& section(unsigned id) { return word(id); }
  MapBytes& end() { return word(0); }
  MapBytes& dword(unsigned id, unsigned long value) {
    word(id);
    bytes_.push_back(4);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return *this;
  }
  MapBytes& raw(unsigned id, const Bytes& value) {
    word(id);
    bytes_.push_back(static_cast<unsigned char>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
  }
  MapBytes& wide(unsigned id, const std::string& text) {
    word(id);
    bytes_.push_back(192);
    word(static_cast<unsigned>(text.size() * 2));
    for (char c : text) word(static_cast<unsigned char>(c));
    return *this;
  }
  MapBytes& narrow(unsigned id, const std::string& text) {
    word(id);
    bytes_.push_back(193);
    word(static_cast<unsigned>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  MapBytes& block(unsigned id, const Bytes& value) {
    word(id);
    bytes_.push_back(196);
    word(static_cast<unsigned>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
  }
  MapBytes& append(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  // Magic, compatibility 2 and the opening of a detection map.
  static MapBytes detection_map() { return MapBytes().dword(1723, 2).section(43); }
  const Bytes& bytes() const { return bytes_; }

 private:
  MapBytes& word(unsigned value) {
    bytes_.push_back(static_cast<unsigned char>(value));
    bytes_.push_back(static_cast<unsigned char>(value >> 8));
    return *this;
  }
  Bytes bytes_;
};

// Window rules (map_files_window_rules.cpp).
// A window rule of relation `level` with a child rule and one target on `filter`, appended
// to the map's window rules; every field set.
DetRule* add_test_window_rule(Detect_Atlas* map, DetectFilter* filter, unsigned long level);
// "class|title|level|kind row|flags|rule flags|children" of a window rule.
std::string window_rule_text(const DetRule* rule);
// The first window rule's text widened from 8 bits, or "" without one.
std::string window_class_of(const DetRule* rule);
int window_rule_count(Detect_Atlas* map);

// A detection map with every part filled, in no list.
Detect_Atlas* make_full_map();
// Gtest failures for every part in which the maps differ (filters by index; the default
// filters that a read adds are ignored).
void expect_same_maps(Detect_Atlas* written, Detect_Atlas* read);

class MapFileTest : public TaggedFileTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
  // Writes the map into the device folder ("Settings") through write_atlas_file.
  bool write_map(Detect_Atlas* map, const WCHAR* folder);
  std::string dump_text(const std::string& relative_path) const;
};
