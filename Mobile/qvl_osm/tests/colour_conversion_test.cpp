// Colours of the records become the model's 0x00BBGGRR form through the display's channels.
#include <gtest/gtest.h>

#include "colour_conversion.h"
#include "model_root.h"

namespace {

class ColourConversion : public ::testing::Test {
 protected:
  void SetUp() override { colour_or_mask = COLOUR_OR_MASK_AT_REST; }
  void TearDown() override {
    forget_colour_channels();
    colour_or_mask = COLOUR_OR_MASK_AT_REST;
  }
  // A 5-6-5 display: red in bits 11..15, green 5..10, blue 0..4.
  void learn_565() { set_colour_channels({0xF800, -8}, {0x07E0, 5}, {0x001F, 19}); }
};

TEST_F(ColourConversion, ColoursPassUnchangedWhileTheChannelsAreUnknown) {
  EXPECT_EQ(0xFF00F800u, convert_colour(0xFF00F800));
  EXPECT_EQ(0x123456u, convert_colour(0x123456));
}

TEST_F(ColourConversion, EdgeValuesOfTheModelsOwnForm) {
  learn_565();
  struct Case {
    DWORD in, out;
  } cases[] = {
      {0xFE000000, 0xFE000000},  // no colour
      {0xFEFFFFFF, 0xFEFFFFFF},  // the last value that is not a device colour
      {0x1000000, 0x1000000},    // not plain: unchanged
      {0x83000000, 0x83000000},
      {0x000000, 0x070707},      // plain colours get the OR mask
      {0xFFFFFF, 0xFFFFFF},
      {0x102030, 0x172737},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, convert_colour(c.in));
  }
}

TEST_F(ColourConversion, DeviceColoursMoveEachChannelIntoPlace) {
  learn_565();
  EXPECT_EQ(0x0000F8u | 0x70707u, convert_colour(0xFF00F800));  // red
  EXPECT_EQ(0x00FC00u | 0x70707u, convert_colour(0xFF0007E0));  // green
  EXPECT_EQ(0xF80000u | 0x70707u, convert_colour(0xFF00001F));  // blue
  EXPECT_EQ(0x070707u, convert_colour(0xFF000000));
}

TEST_F(ColourConversion, ShiftsOf32OrMoreGiveNothingForThatChannel) {
  set_colour_channels({0xFF, 32}, {0xFF00, -32}, {0xFF0000, 40});
  colour_or_mask = 0;
  EXPECT_EQ(0u, convert_colour(0xFFFFFFFF));
}

TEST_F(ColourConversion, TheCachedConversionFollowsANewOrMask) {
  learn_565();
  EXPECT_EQ(0x0000F8u | 0x70707u, convert_colour(0xFF00F800));
  colour_or_mask = 0;
  EXPECT_EQ(0x0000F8u, convert_colour(0xFF00F800));
}

}  // namespace
