#include "virtual_key_map.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualKeyMap, TheTableAnswersEachMapTypeFromItsRow) {
  if (MapVirtualKeyW(0xA3, 0) == 0x11D) GTEST_SKIP() << "the platform's mapping answers";
  const struct {
    UINT row;
    UINT answers[4];
  } rows[] = {
      {0x08, {0x0E, 0x37, 0x08, 0x37}},   {0x10, {0x2A, 0x51, 0, 0x51}},
      {0x1D, {0, 0x11, 0, 0xA2}},         {0x2A, {0, 0x10, 0, 0xA0}},
      {0x41, {0x1E, 0x76, 0x41, 0x76}},   {0x60, {0x52, 0xE0, 0x30, 0xE0}},
      {0xA3, {0xE01D, 0, 0, 0}},          {0x11D, {0, 0x11, 0, 0xA3}},
      {0x138, {0x09, 0x12, 0x38, 0xA5}},  {0x36, {0x07, 0x10, 0x36, 0xA1}},
      {0x25, {0xE04B, 0x4B, 0, 0x4B}},          {0x14B, {0, 0x25, 0, 0x25}},
  };
  for (const auto& r : rows) {
    for (UINT type = 0; type < 4; ++type) {
      SCOPED_TRACE(testing::Message() << "row 0x" << std::hex << r.row << " type " << type);
      EXPECT_EQ(MapVirtualKeyFallback(r.row, type), r.answers[type]);
    }
  }
}

TEST(VirtualKeyMap, OnlyTheLowByteAndTheUpperHalfChooseTheRow) {
  if (MapVirtualKeyW(0xA3, 0) == 0x11D) GTEST_SKIP() << "the platform's mapping answers";
  EXPECT_EQ(MapVirtualKeyFallback(0xE01D, 3), 0xA3u);
  EXPECT_EQ(MapVirtualKeyFallback(0x1008, 0), MapVirtualKeyFallback(0x108, 0));
  EXPECT_EQ(MapVirtualKeyFallback(0x41, 4), 0u);
  EXPECT_EQ(MapVirtualKeyFallback(0x41, 99), 0u);
}

}  // namespace
