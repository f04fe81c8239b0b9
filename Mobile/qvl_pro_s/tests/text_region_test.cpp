#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "text_region.h"

namespace {

class TextRegionTest : public ::testing::Test {
 protected:
  void TearDown() override { region.release(); }
  TextRegion region;
};

TEST_F(TextRegionTest, AppendsTextsBackToBackAtTheirAlignment) {
  ASSERT_TRUE(region.empty());
  const char16_t wide[] = u"abc";
  const DWORD codes[] = {0x41, 0x10007, 0};
  auto* first = static_cast<char*>(region.append(wide, sizeof wide, 2));
  auto* second = static_cast<char*>(region.append(codes, sizeof codes, 4));
  auto* third = static_cast<char*>(region.append(wide, sizeof wide, 2));
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(second - first, 8);  // 8 bytes of text, already a multiple of 4
  EXPECT_EQ(third - second, static_cast<int>(sizeof codes));
  EXPECT_EQ(memcmp(first, wide, sizeof wide), 0);
  EXPECT_EQ(memcmp(second, codes, sizeof codes), 0);
  auto* fourth = static_cast<char*>(region.append(codes, sizeof codes, 4));
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth - third, 8);
  const char16_t two[] = u"xy";
  auto* fifth = static_cast<char*>(region.append(two, sizeof two, 2));
  auto* sixth = static_cast<char*>(region.append(codes, sizeof codes, 4));
  EXPECT_EQ(sixth - fifth, 8);  // 6 bytes, then rounded up to 4
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sixth) % 4, 0u);
}

TEST_F(TextRegionTest, RefusesWhatDoesNotFitAndStartsAgainWhenEmptied) {
  ASSERT_TRUE(region.empty());
  std::vector<char> block(TextRegion::SIZE / 2, 'x');
  void* first = region.append(block.data(), block.size(), 4);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(region.append(block.data(), block.size(), 4), nullptr);
  EXPECT_EQ(region.append("y", 1, 1), nullptr);
  ASSERT_TRUE(region.empty());
  EXPECT_EQ(region.append(block.data(), block.size(), 4), first);
}

TEST_F(TextRegionTest, HoldsNothingBeforeItIsReservedOrAfterItIsReleased) {
  EXPECT_FALSE(region.is_reserved());
  EXPECT_EQ(region.append("y", 1, 1), nullptr);
  ASSERT_TRUE(region.empty());
  EXPECT_TRUE(region.is_reserved());
  region.release();
  EXPECT_FALSE(region.is_reserved());
  EXPECT_EQ(region.append("y", 1, 1), nullptr);
}

}  // namespace
