// The reading order: what is read and in which order (labels next to their controls,
// vertical groups container by container), its walks, the sort type, and builds on two
// threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/layout_fixture.h"

namespace {

constexpr int BY_SEGMENTS = 2;  // sort state: read by segments

void read_by_segments(Area* a) { a->states[static_cast<int>(AREA_STATE::sort)] = BY_SEGMENTS; }

class ReadingOrder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  Area* group(LayoutTree& tree, const char* name, RECT r, Area* parent = nullptr) {
    Area* g = tree.add(name, GROUP, r, parent);
    read_by_segments(g);
    return g;
  }
};

TEST_F(ReadingOrder, ObjectsAndTheirWalks) {
  LayoutTree tree;
  Area* p = group(tree, "P", RECT{0, 0, 400, 400});
  tree.add("L1", TEXT, RECT{0, 0, 100, 10}, p);
  tree.add("R1", TEXT, RECT{200, 0, 300, 10}, p);
  tree.add("L2", TEXT, RECT{0, 11, 100, 21}, p);
  tree.add("a", TEXT, RECT{0, 50, 50, 60}, p);
  tree.add("b", TEXT, RECT{50, 50, 100, 60}, p);
  tree.build();
  p->create_nav_sort(-1, 0);
  EXPECT_EQ(tree.reading(p), "L1 R1 L2 a b");
  // Segments read one after the other on a line form one object.
  EXPECT_EQ(tree["R1"]->links[2].line_start, tree["L1"]);
  EXPECT_EQ(tree["R1"]->links[2].link_flags & LINK_STARTS_LINE, 0u);
  EXPECT_EQ(tree["L2"]->links[2].line_start, tree["L2"]);
  EXPECT_EQ(tree.name(tree["L1"]->next_vf_object(p)), "L2");
  EXPECT_EQ(tree.name(tree["R1"]->next_vf_object(p)), "L2");
  EXPECT_EQ(tree.name(tree["L2"]->next_vf_object(p)), "a");
  EXPECT_EQ(tree.name(tree["b"]->next_vf_object(p)), "-");
  EXPECT_EQ(tree.name(tree["b"]->prev_vf_object(p)), "L2");
  EXPECT_EQ(tree.name(tree["R1"]->prev_vf_object(p)), "-");
  // The object bounds in the reading order cover the object's segments.
  EXPECT_EQ(tree["L1"]->links[2].bounds.right, 300);
}

TEST_F(ReadingOrder, NextAndPreviousWalkTheWholeTreeAndMeet) {
  LayoutTree tree;
  Area* r = group(tree, "R", RECT{0, 0, 400, 400});
  Area* g1 = group(tree, "g1", RECT{0, 0, 100, 30}, r);
  tree.add("t1", TEXT, RECT{0, 0, 100, 10}, g1);
  Area* g2 = group(tree, "g2", RECT{0, 11, 100, 30}, g1);
  tree.add("u1", TEXT, RECT{0, 11, 100, 20}, g2);
  tree.add("u2", TEXT, RECT{0, 21, 100, 30}, g2);
  tree.add("t3", TEXT, RECT{0, 40, 100, 50}, r);
  tree.build();
  r->create_nav_sort(-1, 0);
  std::vector<std::string> forward;
  Area* last = nullptr;
  for (Area* a = r->next_vf(r); a != nullptr; a = a->next_vf(r)) {
    forward.push_back(tree.name(a));
    last = a;
    ASSERT_LT(forward.size(), 20u);
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"g1", "t1", "g2", "u1", "u2", "t3"}));
  std::vector<std::string> backward;
  for (Area* a = last; a != nullptr; a = a->prev_vf(r)) {
    backward.insert(backward.begin(), tree.name(a));
    ASSERT_LT(backward.size(), 20u);
  }
  EXPECT_EQ(backward, forward);
  EXPECT_EQ(r->first_child_vf(), tree["g1"]->first_child_vf());
  EXPECT_EQ(tree.name(r->first_child_vf()), "t1");
  EXPECT_EQ(tree.name(tree["u2"]->next_vf(g2)), "-");
  EXPECT_EQ(tree.name(tree["u1"]->prev_vf(g2)), "-");
}

TEST_F(ReadingOrder, PassedOverAreasAndLabelsBesideTheirControls) {
  struct Case {
    const char* what;
    int side;       // 0: the label is read before its control, 1: after
    bool other;     // the label's labelled control is another area
    const char* reading;
  };
  const Case cases[] = {
      {"label before", 0, false, "lb1 lb2 btn t"},
      {"label after", 1, false, "btn lb1 lb2 t"},
      {"label of another control", 0, true, "btn t"},
  };
  for (const Case& c : cases) {
    LayoutTree tree;
    Area* p = group(tree, "P", RECT{0, 0, 400, 400});
    Area* lb1 = tree.add("lb1", TEXT, RECT{0, 0, 100, 10}, p);
    Area* lb2 = tree.add("lb2", TEXT, RECT{200, 0, 300, 10}, p);
    Area* btn = tree.add("btn", BUTTON, RECT{0, 20, 100, 30}, p);
    tree.add("t", TEXT, RECT{0, 40, 100, 50}, p);
    Area* skipped = tree.add("x", TEXT, RECT{0, 60, 100, 70}, p);
    tree.build();
    skipped->flags |= AREA_FLAG_IGNORE_SORT;
    for (Area* lb : {lb1, lb2}) {
      lb->flags |= AREA_FLAG_IS_LABEL;
      lb->labelled_control = c.other ? skipped : btn;
    }
    (c.side == 0 ? btn->labels_before : btn->labels_after) = lb1;
    (c.side == 0 ? lb1->labels_before : lb1->labels_after) = lb2;
    (c.side == 0 ? lb2->labels_before : lb2->labels_after) = lb2;  // the chain ends
    p->create_nav_sort(-1, 0);
    EXPECT_EQ(tree.reading(p), c.reading) << c.what;
    if (c.other) continue;
    EXPECT_EQ(lb1->marks & (AREA_MARK_LABEL_LINE_START | AREA_MARK_LABEL_PART),
              AREA_MARK_LABEL_LINE_START | AREA_MARK_LABEL_PART) << c.what;
    EXPECT_NE(lb2->links[2].link_flags & LINK_STARTS_LINE, 0u) << c.what;
  }
}

TEST_F(ReadingOrder, VerticalGroupsAreReadContainerByContainer) {
  LayoutTree tree;
  Area* p = group(tree, "P", RECT{0, 0, 400, 400});
  Area* containers[2];
  for (int i = 0; i < 2; ++i) {
    std::string n = i == 0 ? "g" : "h";
    long left = i * 100;
    containers[i] = tree.add(n, CONTAINER, RECT{left, 0, left + 50, 21}, p);
    containers[i]->flags |= AREA_FLAG_VGROUP | AREA_FLAG_IGNORE_SORT;
    tree.add(n + "1", TEXT, RECT{left, 0, left + 50, 10}, containers[i]);
    tree.add(n + "2", TEXT, RECT{left, 11, left + 50, 21}, containers[i]);
  }
  tree.add("x", TEXT, RECT{200, 0, 300, 10}, p);
  tree.add("y", TEXT, RECT{200, 11, 300, 21}, p);
  tree.build();
  ASSERT_EQ(tree.lines(p, 0), "g1 h1 x | g2 h2 y");
  p->create_nav_sort(-1, 0);
  EXPECT_EQ(tree.reading(p), "g1 g2 h1 h2 x y");
  for (Area* g : containers) EXPECT_NE(g->flags & AREA_FLAG_VGROUP_READ, 0u);
  // A second build reads the same: the marks of the first are cleared.
  p->create_nav_sort(-1, 0);
  EXPECT_EQ(tree.reading(p), "g1 g2 h1 h2 x y");
}

TEST_F(ReadingOrder, VgroupContainerChains) {
  LayoutTree tree;
  Area* p = group(tree, "P", RECT{0, 0, 400, 400});
  Area* outer = tree.add("outer", CONTAINER, RECT{0, 0, 100, 100}, p);
  Area* inner = tree.add("inner", CONTAINER, RECT{0, 0, 100, 50}, outer);
  outer->flags |= AREA_FLAG_VGROUP;
  inner->flags |= AREA_FLAG_VGROUP;
  Area* g = inner;
  EXPECT_EQ(new_vgroup_container(&g, nullptr), 1);
  EXPECT_EQ(g, outer);
  g = inner;
  EXPECT_EQ(new_vgroup_container(&g, tree.add("elsewhere", GROUP, RECT{}, p)), 1);
  EXPECT_EQ(g, nullptr);
  // Inside the outer container, once it is being read, the inner one is next.
  outer->flags |= AREA_FLAG_VGROUP_READ;
  g = inner;
  EXPECT_EQ(new_vgroup_container(&g, outer), 1);
  EXPECT_EQ(g, inner);
  inner->flags |= AREA_FLAG_VGROUP_READ;
  g = inner;
  EXPECT_EQ(new_vgroup_container(&g, nullptr), 1);
  EXPECT_EQ(g, nullptr);
  g = p;
  EXPECT_EQ(new_vgroup_container(&g, nullptr), 0);
}

TEST_F(ReadingOrder, SortType) {
  struct Case {
    long type_sort;
    BYTE state;
    long ancestor_sort;  // the parent's type's sort type
    int request;
    int default_sort;
    int expected;
  };
  const Case cases[] = {
      {-1, 0, -1, 2, 0, 2},  {1, 1, 1, 2, 0, 2},    {-1, 1, -1, -1, 0, 1},
      {1, 2, -1, -1, 1, 0},  {3, 0, -1, -1, 0, 3},  {-2, 0, 1, -1, 0, 1},
      {-2, 0, -1, -1, 0, -2}, {-1, 0, -1, -4, 1, 0}, {-3, 0, -1, -4, 1, 0},
      {-1, 0, -1, -1, 1, 1}, {-3, 0, -1, -1, 1, 1},
  };
  for (const Case& c : cases) {
    AREA_INFO own = area_data[TEXT];
    AREA_INFO parent_info = area_data[GROUP];
    own.sort_type = c.type_sort;
    parent_info.sort_type = c.ancestor_sort;
    LayoutTree tree;
    Area* parent = tree.add("P", GROUP, RECT{});
    Area* a = tree.add("a", TEXT, RECT{}, parent);
    parent->type_info = &parent_info;
    a->type_info = &own;
    a->states[static_cast<int>(AREA_STATE::sort)] = c.state;
    EXPECT_EQ(get_sorttype(a, c.request, c.default_sort), c.expected)
        << c.type_sort << " state " << int(c.state) << " request " << c.request;
  }
}

TEST_F(ReadingOrder, FirstInTextLink) {
  LayoutTree tree;
  Area* p = group(tree, "P", RECT{0, 0, 400, 400});
  Area* s1 = tree.add("s1", TEXT, RECT{0, 0, 50, 10}, p);
  Area* s2 = tree.add("s2", TEXTLINK, RECT{50, 0, 100, 10}, p);
  Area* s3 = tree.add("s3", TEXTLINK, RECT{100, 0, 150, 10}, p);
  Area* s4 = tree.add("s4", TEXTLINK, RECT{0, 11, 50, 21}, p);
  tree.build();
  AreaExtra* link = new AreaExtra();
  link->count = 3;
  for (Area* s : {s2, s3, s4}) s->extra = link;
  EXPECT_EQ(s1->is_first_in_textlink(), 1);
  EXPECT_EQ(s2->is_first_in_textlink(), 1);
  EXPECT_EQ(s3->is_first_in_textlink(), 0);
  EXPECT_EQ(s4->is_first_in_textlink(), 0);  // the link goes on over the line's end
}

// A tree of several groups of lines with labels, the same for every call.
std::unique_ptr<LayoutTree> labelled_form() {
  auto tree = std::make_unique<LayoutTree>();
  Area* p = tree->add("P", GROUP, RECT{0, 0, 400, 400});
  read_by_segments(p);
  for (int g = 0; g < 3; ++g) {
    std::string n = "g" + std::to_string(g);
    Area* grp = tree->add(n, GROUP, RECT{0, g * 100, 400, g * 100 + 90}, p);
    read_by_segments(grp);
    for (int line = 0; line < 4; ++line) {
      long top = g * 100 + line * 20;
      Area* label = tree->add(n + "l" + std::to_string(line), TEXT, RECT{0, top, 90, top + 10}, grp);
      Area* edit = tree->add(n + "e" + std::to_string(line), EDIT, RECT{200, top, 300, top + 10}, grp);
      label->flags |= AREA_FLAG_IS_LABEL;
      label->labelled_control = edit;
      edit->labels_before = label;
      label->labels_before = label;
    }
  }
  tree->build();
  return tree;
}

TEST_F(ReadingOrder, TwoThreadsBuildLikeOneAfterTheOther) {
  auto first = labelled_form();
  auto second = labelled_form();
  first->root->create_nav_sort(-1, 0);
  const std::string expected = first->reading(first->root);
  ASSERT_NE(expected.find("g0l0 g0e0 g0l1"), std::string::npos) << expected;
  std::atomic<int> mismatches{0};
  auto builder = [&mismatches, &expected](LayoutTree* tree) {
    for (int round = 0; round < 200; ++round) {
      tree->root->create_nav_sort(-1, 0);
      if (tree->reading(tree->root) != expected) ++mismatches;
    }
  };
  std::thread one(builder, first.get());
  std::thread two(builder, second.get());
  one.join();
  two.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
