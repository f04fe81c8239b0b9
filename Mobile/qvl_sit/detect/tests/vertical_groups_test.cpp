// The vertical-group scan over small area trees: a heading and the controls of its column
// become a container that the heading labels; chained list boxes move together; columns
// split by tall empty containers; nothing changes without a heading.
#include <gtest/gtest.h>

#include "label_fixture.h"

namespace {

constexpr int CHECKBOX_VGROUP = 0;
constexpr int LISTBOX_VGROUP = 2;

class VerticalGroups : public ::testing::Test {
 protected:
  VerticalGroups() {
    for (DWORD& word : tree.map.settings.vgroup_scan) word = 0;
    d = tree.dialog("d", {0, 0, 240, 300}, 0x4);  // the vertical-group pass alone
  }
  Area* the_container() {
    for (Area* c = d->first_child_area(); c != nullptr; c = c->next_area())
      if (c->type == CONTAINER && (c->flags & AREA_FLAG_VGROUP) != 0) return c;
    return nullptr;
  }
  LabelTree tree;
  Area* d;
};

TEST_F(VerticalGroups, HeadingOverThreeCheckBoxesMakesOneContainerThatItLabels) {
  tree.map.settings.vgroup_scan[CHECKBOX_VGROUP] = 0x4;
  tree.text("heading", u"Ringing", {10, 10, 100, 20}, d);
  tree.add("c1", CHECKBOX, {10, 30, 20, 40}, d);
  tree.add("c2", CHECKBOX, {10, 50, 20, 60}, d);
  tree.add("c3", CHECKBOX, {10, 70, 20, 80}, d);
  tree.analyse();
  EXPECT_EQ("ROOT(DIALOG:d(TEXT:heading CONTAINER(CHECKBOX:c1 CHECKBOX:c2 CHECKBOX:c3)))",
            tree.tree());
  Area* container = the_container();
  ASSERT_NE(nullptr, container);
  EXPECT_EQ(AREA_FLAG_VOBJ | AREA_FLAG_VGROUP,
            container->flags & (AREA_FLAG_VOBJ | AREA_FLAG_VGROUP));
  EXPECT_EQ(4u, container->detector);
  EXPECT_TRUE(rect_is(container->loc.rectangle, {10, 30, 20, 80}));
  EXPECT_EQ(tree["heading"], container->labels_before);
  EXPECT_EQ(container, tree["heading"]->labelled_control);
  EXPECT_EQ(AREA_FLAG_IS_LABEL | AREA_FLAG_VGROUP,
            tree["heading"]->flags & (AREA_FLAG_IS_LABEL | AREA_FLAG_VGROUP));
  EXPECT_EQ("heading c1 c2 c3", tree.reading("d")) << "the heading is read before its group";
}

TEST_F(VerticalGroups, ControlsNoDirectionListWantsAreGatheredUnderTheHeadingAtTheEnd) {
  tree.map.settings.vgroup_scan[CHECKBOX_VGROUP] = 0x1;  // not below a heading
  tree.text("heading", u"Ringing", {10, 10, 100, 20}, d);
  tree.add("c1", CHECKBOX, {10, 30, 20, 40}, d);
  tree.add("c2", CHECKBOX, {10, 50, 20, 60}, d);
  tree.analyse();
  EXPECT_EQ("ROOT(DIALOG:d(TEXT:heading CONTAINER(CHECKBOX:c1 CHECKBOX:c2)))", tree.tree());
  Area* container = the_container();
  ASSERT_NE(nullptr, container);
  EXPECT_EQ(tree["heading"], container->labels_before);
  EXPECT_EQ(container, tree["heading"]->labelled_control);
  EXPECT_EQ(AREA_FLAG_IS_LABEL, tree["heading"]->flags & (AREA_FLAG_IS_LABEL | AREA_FLAG_VGROUP))
      << "only a heading that chose its list is marked as a group heading";
}

TEST_F(VerticalGroups, ListBoxesWithOneLeftEdgeFivePixelsApartMoveTogether) {
  tree.map.settings.vgroup_scan[LISTBOX_VGROUP] = 0x4;
  tree.text("heading", u"Tones", {10, 10, 100, 20}, d);
  tree.add("l1", LISTBOX, {10, 30, 200, 60}, d);
  tree.add("l2", LISTBOX, {10, 65, 200, 95}, d);
  tree.analyse();
  EXPECT_EQ("ROOT(DIALOG:d(TEXT:heading CONTAINER(LISTBOX:l1 LISTBOX:l2)))", tree.tree());
  ASSERT_NE(nullptr, the_container());
  EXPECT_EQ(tree["heading"], the_container()->labels_before);
}

TEST_F(VerticalGroups, NoRemainingCandidateLeavesTheTreeUnchanged) {
  tree.map.settings.vgroup_scan[CHECKBOX_VGROUP] = 0xF;
  tree.add("c1", CHECKBOX, {10, 30, 20, 40}, d);
  tree.add("c2", CHECKBOX, {10, 50, 20, 60}, d);
  std::string before = tree.tree();
  tree.analyse();
  EXPECT_EQ(before, tree.tree());
  EXPECT_EQ("before:- after:-", tree.labels("c1"));
}

TEST_F(VerticalGroups, TallEmptyContainerBetweenTwoRunsRaisesTheColumn) {
  tree.map.settings.vgroup_scan[CHECKBOX_VGROUP] = 0xF;
  tree.text("heading", u"Left", {10, 10, 60, 20}, d);
  tree.add("c1", CHECKBOX, {10, 30, 20, 40}, d);
  tree.add("bar", CONTAINER, {100, 12, 104, 200}, d);
  tree.add("c2", CHECKBOX, {150, 30, 160, 40}, d);
  tree.analyse();
  EXPECT_EQ(0u, tree["c1"]->pending);
  EXPECT_EQ(1u, tree["c2"]->pending);
  Area* container = tree["c1"]->parent_area();
  ASSERT_EQ(CONTAINER, container->type);
  EXPECT_NE(container, tree["c2"]->parent_area()) << "the other column is not grouped with it";
}

TEST_F(VerticalGroups, SecondHeadingOfTheColumnLabelsTheControlsBetweenThem) {
  tree.map.settings.vgroup_scan[CHECKBOX_VGROUP] = 0x4;
  tree.text("first", u"Calls", {10, 10, 100, 20}, d);
  tree.add("c1", CHECKBOX, {10, 30, 20, 40}, d);
  tree.add("c2", CHECKBOX, {10, 50, 20, 60}, d);
  tree.text("second", u"Messages", {10, 80, 100, 90}, d);
  tree.add("c3", CHECKBOX, {10, 100, 20, 110}, d);
  tree.analyse();
  ASSERT_EQ(CONTAINER, tree["c1"]->parent_area()->type);
  EXPECT_EQ(tree["c1"]->parent_area(), tree["c2"]->parent_area());
  EXPECT_EQ(tree["first"], tree["c1"]->parent_area()->labels_before);
  ASSERT_EQ(CONTAINER, tree["c3"]->parent_area()->type);
  EXPECT_NE(tree["c1"]->parent_area(), tree["c3"]->parent_area());
  EXPECT_EQ(tree["second"], tree["c3"]->parent_area()->labels_before);
}

}  // namespace
