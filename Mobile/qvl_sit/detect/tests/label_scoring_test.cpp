// The score of a line for a control under one rule, the stored 40-byte rule, the built-in
// rule sets and which set a control takes.
#include <string.h>

#include <gtest/gtest.h>

#include "label_fixture.h"

namespace {

struct ScoreCase {
  const char* what;
  label_info rule;
  RECT line;
  RECT control;
  bool mirrored;
  bool colon;
  long score;
  long distance;
};

// The element rule of edit fields: gap weight 3 beyond 20 pixels, alignment weight 1.
const label_info edit_left = rule(5, 11, 0xB, 0, 3, 0, 1, 0, 20, 400, 0);
// Above the control (its middle), horizontally overlapping.
const label_info above_overlapping = rule(2, 8, 0x2, 0, 1, 0, 1, 0, 0, 1000, 0);
// Left of the control, within its height (2 pixels of slack).
const label_info left_within = rule(5, 11, 0x40, 0, 1, 0, 1, 0, 0, 1000, 0);

const ScoreCase score_cases[] = {
    {"edit field, colon line 6 px to the left and centred", edit_left, {40, 52, 94, 68},
     {100, 50, 200, 70}, false, true, 0, 0},
    {"edit field, line 30 px to the left: 3 per pixel beyond 20", edit_left, {20, 52, 70, 68},
     {100, 50, 200, 70}, false, false, 30, 0},
    {"the colon halves the same score", edit_left, {20, 52, 70, 68}, {100, 50, 200, 70}, false,
     true, 15, 0},
    {"a line right of a left rule's control is on the wrong side", edit_left,
     {210, 52, 260, 68}, {100, 50, 200, 70}, false, false, LABEL_NO_MATCH, 0},
    {"mirrored control: the left rule finds the line on the right", edit_left,
     {206, 52, 260, 68}, {100, 50, 200, 70}, true, false, 0, 0},
    {"mirrored control: the line on the left is now on the wrong side", edit_left,
     {40, 52, 94, 68}, {100, 50, 200, 70}, true, false, LABEL_NO_MATCH, 0},
    {"overlap bit: a line above but beside the control", above_overlapping, {10, 20, 90, 30},
     {100, 40, 200, 60}, false, false, LABEL_NO_MATCH, 0},
    {"overlap bit: a line above that overlaps it", above_overlapping, {120, 20, 180, 30},
     {100, 40, 200, 60}, false, false, 10, 0},
    {"bit 6: a line 2 px above the control's top still lies within", left_within,
     {40, 48, 90, 68}, {100, 50, 200, 70}, false, false, 10 + 2, 0},
    {"bit 6: 3 px above is outside", left_within, {40, 47, 90, 68}, {100, 50, 200, 70}, false,
     false, LABEL_NO_MATCH, 0},
    {"weight 0: the gap is reported as raw distance, not scored",
     rule(5, 11, 0x1, 0, 0, 0, 1, 0, 0, 1000, 0), {40, 50, 90, 70}, {100, 50, 200, 70}, false,
     false, 0, 10},
    {"the minimum clamps a better score", rule(5, 11, 0x1, 0, 1, 0, 1, 0, 0, 1000, 15),
     {95, 50, 98, 70}, {100, 50, 200, 70}, false, false, 15, 0},
    {"a gap score above the maximum is no match", rule(5, 11, 0x1, 0, 5, 0, 1, 0, 0, 40, 0),
     {10, 50, 90, 70}, {100, 50, 200, 70}, false, false, LABEL_NO_MATCH, 0},
    {"gap and alignment together above the maximum is no match",
     rule(5, 11, 0x1, 0, 1, 0, 1, 0, 0, 15, 0), {80, 60, 90, 80}, {100, 50, 200, 70}, false,
     false, LABEL_NO_MATCH, 0},
    {"gap offset moves the edge outwards", rule(5, 11, 0x1, 4, 1, 0, 1, 0, 0, 1000, 0),
     {40, 50, 90, 70}, {100, 50, 200, 70}, false, false, 6, 0},
    {"control point 0 offers no line", rule(0, 7, 0xB, 0, 5, 0, 5, 15, 10, 200, 0),
     {100, 80, 200, 90}, {100, 50, 200, 70}, false, false, LABEL_NO_MATCH, 0},
};

TEST(LabelScoring, TableOfSidesOverlapsWeightsColonsAndLimits) {
  for (const ScoreCase& c : score_cases) {
    SCOPED_TRACE(c.what);
    long distance = -1;
    EXPECT_EQ(c.score, score_label_rule(c.rule, c.line, c.control, c.mirrored, c.colon, &distance));
    if (c.score != LABEL_NO_MATCH) EXPECT_EQ(c.distance, distance);
  }
}

TEST(LabelScoring, StoredRuleIsReadLittleEndianFieldByField) {
  const BYTE stored[40] = {0x05, 0x00, 0x0B, 0x00, 0x1B, 0x00, 0x00, 0x00,  // points, flags
                           0xFE, 0xFF, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00,  // -2, 3, 2, 1
                           0x06, 0x00, 0x14, 0x00, 0x90, 0x01, 0x0A, 0x00,  // 6, 20, 400, 10
                           0xAA, 0xBB};
  label_info r;
  memcpy(&r, stored, sizeof r);
  EXPECT_EQ(5, r.control_point);
  EXPECT_EQ(11, r.label_point);
  EXPECT_EQ(0x1Bu, r.flags);
  EXPECT_EQ(-2, r.gap_offset);
  EXPECT_EQ(3, r.gap_weight);
  EXPECT_EQ(2, r.alignment_offset);
  EXPECT_EQ(1, r.alignment_weight);
  EXPECT_EQ(6, r.alignment_tolerance);
  EXPECT_EQ(20, r.gap_tolerance);
  EXPECT_EQ(400, r.maximum);
  EXPECT_EQ(10, r.minimum);
  EXPECT_EQ(0xAA, r.unread[0]);
}

TEST(LabelScoring, PointTableNamesTheEdgesAndCentres) {
  // Point 5 as a control: the left edge, centred between top and bottom; as a line: left, middle.
  EXPECT_EQ(0u, label_lookup[5][6]);
  EXPECT_EQ(1u, label_lookup[5][7]);
  EXPECT_EQ(3u, label_lookup[5][8]);
  // Point 8: the bottom edge and the middle between left and right.
  EXPECT_EQ(3u, label_lookup[8][6]);
  EXPECT_EQ(0u, label_lookup[8][7]);
  EXPECT_EQ(2u, label_lookup[8][8]);
  EXPECT_EQ(1u, label_lookup[0][0]);
  for (int w = 1; w < 9; ++w) EXPECT_EQ(0u, label_lookup[0][w]);
}

TEST(LabelScoring, BuiltInSetsHoldTheirRules) {
  const label_info* edit = element_label_rules(5);
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(5, edit[0].control_point);
  EXPECT_EQ(0x1Au, edit[1].flags);
  EXPECT_EQ(400, edit[1].maximum);
  const label_info* lists = element_label_rules(13);
  EXPECT_EQ(325, lists[3].minimum);
  EXPECT_EQ(nullptr, element_label_rules(17));
  const label_info* left = get_label_rules(0);
  ASSERT_NE(nullptr, left);
  EXPECT_EQ(4, left[0].control_point);
  EXPECT_EQ(0x43u, left[0].flags);
  EXPECT_EQ(1, left[0].gap_weight);
  EXPECT_EQ(10000, left[0].maximum);
  EXPECT_EQ(0, left[1].control_point);
  EXPECT_EQ(nullptr, get_label_rules(4));
}

TEST(LabelScoring, LabelAndGroupKindsFollowTypeAndStates) {
  LabelTree tree;
  Area* d = tree.dialog("d", {0, 0, 240, 320}, 0);
  struct {
    AREA_TYPE type;
    AREA_STATE state;
    BYTE value;
    int label_kind;
    int vgroup_kind;
  } cases[] = {
      {CHECKBOX, AREA_STATE::checked, 0, 0, 0},      {EDIT, AREA_STATE::open, 0, 5, 5},
      {EDIT, AREA_STATE::open, 1, 8, 8},             {TRACKBAR, AREA_STATE::orientation, 1, 4, 4},
      {TRACKBAR, AREA_STATE::orientation, 0, 7, 7},  {LISTBOX, AREA_STATE::open, 1, 14, 14},
      {CONTROL, AREA_STATE::open, 2, 16, 21},        {LISTBOX, AREA_STATE::open, 0, 2, 2},
      {GROUP, AREA_STATE::open, 0, -1, 15},          {TEXT, AREA_STATE::open, 0, -1, -1},
  };
  for (const auto& c : cases) {
    Area* a = tree.add("x", c.type, {10, 10, 50, 20}, d);
    area_state(a, c.state) = c.value;
    SCOPED_TRACE(area_data[c.type].name);
    EXPECT_EQ(c.label_kind, label_kind_of(a));
    EXPECT_EQ(c.vgroup_kind, vgroup_kind_of(a));
  }
}

TEST(LabelScoring, MapRulesComeFromTheBaseMapWhileItsBaseFlagAsks) {
  LabelTree tree;
  Detect_Atlas base;
  base.settings.label_scan[5 * LABEL_RULES_PER_KIND] = left_rule();
  tree.map.base_map = &base;
  Area* d = tree.dialog("d", {0, 0, 240, 320}, 0);
  Area* edit = tree.add("edit", EDIT, {100, 50, 200, 70}, d);
  OsmList* head = nullptr;
  LayoutRun run(&head, nullptr, RUN_CONTROL, edit, PASS_MAP_RULES);
  tree.map.settings.base_flags = 0x4;
  EXPECT_EQ(&base.settings.label_scan[5 * LABEL_RULES_PER_KIND], label_rules_for(&run));
  tree.map.settings.base_flags = 0x8;
  EXPECT_EQ(&tree.map.settings.label_scan[5 * LABEL_RULES_PER_KIND], label_rules_for(&run));
  run.pass = PASS_ELEMENT_RULES;
  EXPECT_EQ(element_label_rules(5), label_rules_for(&run));
  tree.map.base_map = nullptr;
}

}  // namespace
