// Colour names: standard colours through the model's colour form, greys, and the strong and
// weak hues by lightness.
#include <gtest/gtest.h>

#include "colour_names.h"

namespace {

// The colour model of these tests: a settable mask that the conversion ORs into plain colours.
DWORD test_mask = 0;
DWORD test_convert(DWORD colour) { return colour < 0x1000000 ? colour | test_mask : colour; }

class ColourNames : public testing::Test {
 protected:
  void SetUp() override {
    test_mask = 0;
    set_colour_model(test_convert, &test_mask);
  }
  void TearDown() override { set_colour_model(nullptr, nullptr); }
};

DWORD rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

struct PromptCase {
  const char* what;
  DWORD colour;
  int prompt;
};

TEST_F(ColourNames, PromptNamesTheColour) {
  const PromptCase cases[] = {
      {"no colour", 0xFE000000, 2347},
      {"any top bit", 0x01000000, 2347},
      {"black", 0x000000, 2348},
      {"white", 0xFFFFFF, 2349},
      {"off white is white", 0xFFFFF0, 2349},
      {"dark red", 0x000080, 2350},
      {"grey", 0x808080, 2356},
      {"silver", 0xC0C0C0, 2357},
      {"pure blue", 0xFF0000, 2361},
      {"yellow", 0x00FFFF, 2360},
      {"very dark grey", rgb(30, 30, 30), 2348},
      {"very light grey", rgb(250, 250, 250), 2349},
      {"light grey below the top step", rgb(240, 240, 240), 2364 + 7},
      {"light blue-grey", rgb(200, 200, 210), 2370},
      {"red of 200", rgb(200, 0, 0), 2374},
      {"pink wraps to the red sector", rgb(255, 0, 40), 2364 + 7 * 1 + 4},
      {"weak green", rgb(100, 140, 100), 2364 + 7 * (5 + 13) + 3},
      {"strong green", rgb(0, 200, 0), 2364 + 7 * (5 + 1) + 3},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(prompt_from_colour(c.colour), c.prompt);
  }
}

TEST_F(ColourNames, HlsFollowsTheIntegerFormulas) {
  HLS grey = hls_of(200, 200, 210);
  EXPECT_EQ(grey.lightness, 193);
  EXPECT_EQ(grey.saturation, 24);
  HLS red = hls_of(200, 0, 0);
  EXPECT_EQ(red.lightness, 94);
  EXPECT_EQ(red.saturation, 240);
  EXPECT_EQ(red.hue, 0);
  HLS pink = hls_of(255, 0, 40);
  EXPECT_EQ(pink.hue, 234);
  EXPECT_EQ(pink.lightness, 120);
  EXPECT_EQ(pink.saturation, 240);
  HLS flat = hls_of(7, 7, 7);
  EXPECT_EQ(flat.saturation, 0);
  EXPECT_EQ(flat.hue, 160);
}

TEST_F(ColourNames, StandardColoursAreComparedInTheModelsFormAndTheMaskIsRemovedForShades) {
  test_mask = 0x070707;
  // Pure blue in the model's form carries the mask.
  EXPECT_EQ(prompt_from_colour(0xFF0000 | 0x070707), 2361);
  // Shades are computed from the colour without the mask bits.
  EXPECT_EQ(prompt_from_colour(rgb(200, 0, 0) | 0x070707), 2374);
}

TEST_F(ColourNames, WithoutAModelColoursAreTakenAsTheyAre) {
  set_colour_model(nullptr, nullptr);
  EXPECT_EQ(prompt_from_colour(0xFF0000), 2361);
  EXPECT_EQ(prompt_from_colour(rgb(200, 0, 0)), 2374);
}

}  // namespace
