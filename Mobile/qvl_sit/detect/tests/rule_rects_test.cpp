// Rule rectangles: each mode to the screen and back, the dialog-unit rounding, the physical
// units against the screen's or a snapshot's resolution, and clean failures on zero scales.
#include <gtest/gtest.h>

#include <host/display_settings.h>

#include "../../base/tests/graphics_process_test.h"
#include "detection_lock.h"
#include "rule_rects.h"
#include "rule_rects_internal.h"
#include "situation.h"

namespace {

const RECT parent = {100, 200, 500, 500};  // 400 x 300
const DIALOG_DATA dialog = {10, 20, 8, 16};
const RECT untouched = {-7, -7, -7, -7};

TEST_RECT rule_rect(BYTE mode, short l, short t, short r, short b, WORD sw = 800, WORD sh = 600) {
  TEST_RECT rect = default_rule_rect();
  rect.mode = mode;
  rect.left = l;
  rect.top = t;
  rect.right = r;
  rect.bottom = b;
  rect.scale_width = sw;
  rect.scale_height = sh;
  return rect;
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class RuleRects : public ::testing::Test {
 protected:
  // A snapshot at 96 x 192 pixels per inch.
  void SetUp() override {
    snapshot_ = new Situation(SITUATION_SNAPSHOT);
    snapshot_->pixels_per_inch_x = 96;
    snapshot_->pixels_per_inch_y = 192;
    train_sit = snapshot_;
  }
  void TearDown() override { drop_snapshot(); }
  void drop_snapshot() {
    if (train_sit == snapshot_) train_sit = nullptr;
    delete snapshot_;
    snapshot_ = nullptr;
  }
  Situation* snapshot_ = nullptr;
};

struct ModeCase {
  const char* what;
  TEST_RECT rule;
  RECT expected;
};

TEST_F(RuleRects, EveryModeToTheScreenAndModesZeroToFourAndSixBack) {
  const ModeCase cases[] = {
      {"offsets from the top left", rule_rect(0, 10, 20, 30, 40), {110, 220, 130, 240}},
      {"x from the right", rule_rect(1, 10, 20, 30, 40), {510, 220, 530, 240}},
      {"y from the bottom", rule_rect(2, 10, 20, 30, 40), {110, 520, 130, 540}},
      {"from the bottom right", rule_rect(3, -30, -40, -10, -20), {470, 460, 490, 480}},
      {"proportional, each edge from its own", rule_rect(4, 80, 60, -80, -60), {140, 230, 460, 470}},
      {"dialog units from the client origin", rule_rect(5, 4, 8, 40, 80, 4, 8), {18, 36, 90, 180}},
      {"physical units at the snapshot's resolution", rule_rect(6, 1440, 720, 2880, 1440),
       {196, 296, 292, 392}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    RECT out = untouched;
    ASSERT_EQ(0, OBJRULE_convert(&out, &c.rule, &parent, &dialog, 0));
    EXPECT_TRUE(same(c.expected, out)) << out.left << "," << out.top << "," << out.right << ","
                                       << out.bottom;
    if (c.rule.mode == RULE_RECT_DIALOG_UNITS) continue;
    TEST_RECT back = default_rule_rect();
    back.mode = c.rule.mode;
    ASSERT_EQ(0, OBJRULE_unconvert(&back, &out, &parent, &dialog));
    RECT again = untouched;
    ASSERT_EQ(0, OBJRULE_convert(&again, &back, &parent, &dialog, 0));
    EXPECT_TRUE(same(out, again));
  }
}

TEST_F(RuleRects, UnconvertRecordsTheScaleOfItsMode) {
  const RECT screen = {196, 296, 292, 392};
  TEST_RECT proportional = default_rule_rect();
  ASSERT_EQ(0, OBJRULE_unconvert(&proportional, &screen, &parent, &dialog));
  EXPECT_EQ(400, proportional.scale_width);
  EXPECT_EQ(300, proportional.scale_height);
  EXPECT_EQ(96, proportional.left);
  EXPECT_EQ(-208, proportional.right);

  TEST_RECT dialog_units = default_rule_rect();
  dialog_units.mode = RULE_RECT_DIALOG_UNITS;
  ASSERT_EQ(0, OBJRULE_unconvert(&dialog_units, &screen, &parent, &dialog));
  EXPECT_EQ(8, dialog_units.scale_width);
  EXPECT_EQ(16, dialog_units.scale_height);
  EXPECT_EQ(186, dialog_units.left);
  EXPECT_EQ(276, dialog_units.top);

  TEST_RECT physical = default_rule_rect();
  physical.mode = RULE_RECT_PHYSICAL;
  ASSERT_EQ(0, OBJRULE_unconvert(&physical, &screen, &parent, &dialog));
  EXPECT_EQ(1440, physical.left);
  EXPECT_EQ(720, physical.top);
  EXPECT_EQ(1440, physical.scale_width);  // 2880 - 1440
  EXPECT_EQ(720, physical.scale_height);  // 1440 - 720
}

TEST_F(RuleRects, ZeroScaleUnitOrResolutionFailsAndLeavesTheOutputAlone) {
  snapshot_->pixels_per_inch_x = 0;
  const DIALOG_DATA no_units = {10, 20, 0, 16};
  struct FailCase {
    const char* what;
    TEST_RECT rule;
    const DIALOG_DATA* dialog;
  } cases[] = {
      {"proportional with scale width 0", rule_rect(4, 1, 1, 1, 1, 0, 600), &dialog},
      {"proportional with scale height 0", rule_rect(4, 1, 1, 1, 1, 800, 0), &dialog},
      {"dialog units with scale 0", rule_rect(5, 1, 1, 1, 1, 0, 8), &dialog},
      {"dialog units with unit 0", rule_rect(5, 1, 1, 1, 1, 4, 8), &no_units},
      {"dialog units without dialog data", rule_rect(5, 1, 1, 1, 1, 4, 8), nullptr},
      {"physical units at a snapshot's 0 pixels per inch", rule_rect(6, 1, 1, 1, 1), &dialog},
      {"an unknown mode", rule_rect(7, 1, 1, 1, 1), &dialog},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    RECT out = untouched;
    EXPECT_NE(0, OBJRULE_convert(&out, &c.rule, &parent, c.dialog, 1));
    EXPECT_TRUE(same(untouched, out));
  }
  TEST_RECT physical = rule_rect(6, 5, 5, 5, 5);
  EXPECT_NE(0, OBJRULE_unconvert(&physical, &parent, &parent, &dialog));
  EXPECT_EQ(5, physical.left);
  EXPECT_EQ(800, physical.scale_width);
}

TEST_F(RuleRects, DialogUnitRoundingMovesTheEdgeOnceAndEnds) {
  // Half a pixel per dialog unit across: 4 units are 2 pixels; asked to round outwards the
  // right edge moves by one pixel, and with no rounding asked it stays.
  const DIALOG_DATA narrow = {0, 0, 2, 16};
  TEST_RECT rule = rule_rect(5, 0, 0, 4, 0, 4, 8);
  RECT plain = untouched, rounded_out = untouched;
  ASSERT_EQ(0, OBJRULE_convert(&plain, &rule, &parent, &narrow, 0));
  ASSERT_EQ(0, OBJRULE_convert(&rounded_out, &rule, &parent, &narrow, 1));
  EXPECT_EQ(2, plain.right);
  EXPECT_EQ(3, rounded_out.right);
  EXPECT_EQ(0, rounded_out.left);
}

TEST_F(RuleRects, MinimumAndMaximumConvertTogetherWithTheirSizeFlags) {
  TEST_RECT min = rule_rect(0, 10, 20, 30, 40);
  TEST_RECT max = rule_rect(4, 80, 60, -80, -60);
  min.size_flag = RULE_RECT_SIZES_ONLY;
  max.size_flag = RULE_RECT_NO_TEST;
  CONVERTED_RULE_RECTS screen = {};
  ASSERT_EQ(0, OBJRULE_convert(&screen, &min, &max, &parent, &dialog));
  EXPECT_TRUE(same(RECT{110, 220, 130, 240}, screen.min));
  EXPECT_TRUE(same(RECT{140, 230, 460, 470}, screen.max));
  EXPECT_EQ(RULE_RECT_SIZES_ONLY, screen.min_flag);
  EXPECT_EQ(RULE_RECT_NO_TEST, screen.max_flag);

  TEST_RECT min_back = default_rule_rect(), max_back = default_rule_rect();
  min_back.mode = 0;
  ASSERT_EQ(0, OBJRULE_unconvert(&min_back, &max_back, &screen, &parent, &dialog));
  EXPECT_EQ(10, min_back.left);
  EXPECT_EQ(RULE_RECT_SIZES_ONLY, min_back.size_flag);
  EXPECT_EQ(RULE_RECT_NO_TEST, max_back.size_flag);
}

class RuleRectsOnTheScreen : public GraphicsProcessTest {
 protected:
  static void SetUpTestSuite() { start_graphics("qvl_sit_rule_rects"); }
  void SetUp() override { forget_screen_pixels_per_inch(); }
  void TearDown() override {
    host::clear_device_caps_values();
    forget_screen_pixels_per_inch();
  }
};

TEST_F(RuleRectsOnTheScreen, PhysicalUnitsReadTheScreenOnceWithoutASnapshot) {
  host::set_device_caps_value(LOGPIXELSX, 120);
  host::set_device_caps_value(LOGPIXELSY, 240);
  TEST_RECT rule = rule_rect(6, 1440, 1440, 2880, 2880);
  RECT out = untouched;
  ASSERT_EQ(0, OBJRULE_convert(&out, &rule, &parent, &dialog, 0));
  EXPECT_TRUE(same(RECT{220, 440, 340, 680}, out));
  // Kept: a later change of the screen's resolution is not read again.
  host::set_device_caps_value(LOGPIXELSX, 60);
  ASSERT_EQ(0, OBJRULE_convert(&out, &rule, &parent, &dialog, 0));
  EXPECT_EQ(220, out.left);
}


TEST_F(RuleRectsOnTheScreen, ZeroResolutionFailsAndLeavesTheOutputAlone) {
  host::set_device_caps_value(LOGPIXELSX, 0);
  TEST_RECT rule = rule_rect(6, 1, 1, 1, 1);
  RECT out = untouched;
  EXPECT_NE(0, OBJRULE_convert(&out, &rule, &parent, &dialog, 0));
  EXPECT_TRUE(same(untouched, out));
  TEST_RECT physical = rule_rect(6, 5, 5, 5, 5);
  EXPECT_NE(0, OBJRULE_unconvert(&physical, &parent, &parent, &dialog));
  EXPECT_EQ(5, physical.left);
  EXPECT_EQ(800, physical.scale_width);
}

}  // namespace
