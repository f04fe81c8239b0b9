// Small object lists for the tests of objects, cuts, joins and searches: a list of a given size
// without a container, helpers that place solids, image pieces and markers, and readers that
// describe a list and check its edge chains.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bitmap.h"
#include "marker.h"
#include "object_list.h"
#include "solid.h"

namespace object_test {

// A rectangle and what fills it, as the tests describe objects.
struct PLACED {
  RECT rect;
  int kind;
  uint32_t colour;  // a solid's colour, a piece's colour word, a marker's type
};

bool operator==(const PLACED& a, const PLACED& b);
std::ostream& operator<<(std::ostream& out, const PLACED& placed);
std::ostream& operator<<(std::ostream& out, const RECT& rect);

class ObjectListTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 100;
  static constexpr int HEIGHT = 60;

  Solid* solid(LONG left, LONG top, LONG right, LONG bottom, uint32_t colour = 0x112233);
  Bitmap* piece(LONG left, LONG top, LONG right, LONG bottom, Base_bitmap* image,
                int32_t source_x, int32_t source_y);
  Marker* marker(LONG left, LONG top, LONG right, LONG bottom, int32_t type = 1);
  // An image record of the test (kind 7), released when the test ends.
  Base_bitmap* image(uint32_t second_checksum = 0x5EC0DE, uint32_t first_checksum = 1);

  void TearDown() override;

  ObjectList list{WIDTH, HEIGHT, nullptr};

 private:
  std::vector<Base_bitmap*> images_;
};

// The list's objects sorted by position (top, then left), for comparing results.
std::vector<PLACED> placed_objects(const ObjectList& list);
// The list's rectangles from the first (newest) object to the last.
std::vector<RECT> rects_newest_first(const ObjectList& list);
// Empty when every object is in exactly the chains of its own edges and no chain holds
// anything else; otherwise what is wrong.
std::string chain_faults(const ObjectList& list);

}  // namespace object_test
