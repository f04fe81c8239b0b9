// The focus candidates through the shape detector's opening of a situation: with the focus
// builders installed as its passes, the inverting blits and caret regions of the display become
// candidates that the focus search's rules turn into foci.
#include <gtest/gtest.h>

#include "caret_regions.h"
#include "detection_stages.h"
#include "focus_classes.h"
#include "focus_rule_families.h"
#include "focus_rule_searches.h"
#include "focus_search.h"
#include "tests/detection_fixture.h"
#include "tests/shape_fixture.h"

namespace {

using namespace shape_test;

std::string foci_text(const LIST3& list) {
  std::string text;
  for (List3* e = list.first; e != nullptr; e = e->next) {
    const RECT& r = static_cast<Focus*>(e)->loc.rectangle;
    text += (text.empty() ? "" : " ") + std::to_string(static_cast<Focus*>(e)->method) + ":" +
            std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
            "," + std::to_string(r.bottom);
  }
  return text;
}

class FocusShapeOpen : public ShapeScreen {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    ShapeScreen::SetUp();
    SHAPE_PASSES passes = {};
    fill_focus_shape_passes(&passes);
    set_shape_passes(&passes);
    install_focus_candidates();
  }
  void TearDown() override {
    destroy_status_candidates(situation);
    set_focus_candidates(nullptr);
    set_in_colourrule(nullptr);
    ShapeScreen::TearDown();
  }
};

TEST_F(FocusShapeOpen, TheOpeningMakesInvertedAndBarCandidatesThatTheRulesTurnIntoFoci) {
  top_window({0, 0, 240, 200});
  RECT row = {0, 40, 240, 58};
  new Bitmap(&row, &container->overlay, nullptr, 0, 0, 0x83000000, 0x55);
  RECT caret_rect = {50, 100, 52, 114};
  crsr_rgn* caret = new_crsr_rgn(&caret_rect, 0x55, 0x83000000, 1, container, 10);
  caret->flags = CARET_SHOWN | CARET_SAME_PARITY;
  open();
  ASSERT_NE(handle(), nullptr);
  EXPECT_EQ(foci_text(handle()->invert.list), "4:0,40,240,58 5:0,40,240,58");
  EXPECT_EQ(foci_text(handle()->beam.list), "1:50,100,52,114");

  Area* list = placed_area(LISTBOX, {0, 0, 240, 90}, 0, new DetectFilter(nullptr));
  Area* edit = placed_area(EDIT, {0, 90, 240, 200}, 0, new DetectFilter(nullptr));
  Area* root = placed_area(WINDOW, {0, 0, 240, 200}, 0, nullptr);
  list->add_to_tail(root);
  edit->add_to_tail(root);
  situation->root = root;
  new OSMInvertRule(5ul, list->filter);
  new OSMBeamRule(1ul, edit->filter);
  focus_search(situation);
  EXPECT_EQ(foci_text(situation->foci), "5:0,40,240,58 1:50,100,52,114");
  EXPECT_EQ(caret->flags & CARET_CLAIMED, 0u) << "a situation not made by detection claims nothing";
}

TEST_F(FocusShapeOpen, TheStagesGiveThePipelineTheColourTestAndTheFiltersColourLists) {
  DETECTION_STAGES stages = {};
  fill_focus_rule_stages(&stages);
  DetectFilter filter(nullptr);
  ASSERT_NE(stages.add_colourrule, nullptr);
  stages.add_colourrule(&filter, 0x00FF0000);
  EXPECT_EQ(filter.record.colour_rule.count, 1u);
  EXPECT_EQ(stages.in_colourrule(&filter, 0x00FF0000), 1);
  EXPECT_EQ(stages.in_colourrule(&filter, 0x0000FF00), 0);
  EXPECT_EQ(stages.colour_compare(0x82FFFFFF, 0x0000FF00), 1);
  EXPECT_EQ(stages.destroy_status_candidates, &destroy_status_candidates);
}

}  // namespace
