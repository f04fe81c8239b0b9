// Orders 0, 1 and 3 built from area rectangles, the navigation over them, and scroll
// detection between two situations.
#include <gtest/gtest.h>

#include <vector>

#include "detection_stages.h"
#include "mstring.h"
#include "tests/layout_fixture.h"

namespace {

struct Box {
  const char* name;
  RECT r;
};

struct LayoutCase {
  const char* what;
  std::vector<Box> boxes;
  bool right_to_left;
  const char* order0;
  const char* order1;
};

class LinkOrders : public ::testing::TestWithParam<LayoutCase> {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
};

TEST_P(LinkOrders, LinesColumnsAndBlocks) {
  const LayoutCase& c = GetParam();
  LayoutTree tree;
  Area* parent = tree.add("P", GROUP, RECT{0, 0, 400, 400});
  if (c.right_to_left) parent->flags2 |= AREA_FLAG2_RIGHT_TO_LEFT;
  for (const Box& b : c.boxes) tree.add(b.name, TEXT, b.r, parent);
  tree.build();
  EXPECT_EQ(tree.lines(parent, 0), c.order0);
  EXPECT_EQ(tree.objects(parent), c.order1);
  // The rectangles are as they were (mirroring for right-to-left is undone).
  for (const Box& b : c.boxes) {
    const RECT& r = tree[b.name]->loc.rectangle;
    EXPECT_TRUE(r.left == b.r.left && r.right == b.r.right && r.top == b.r.top) << b.name;
    EXPECT_NE(tree[b.name]->marks & AREA_MARK_LINE_COLLECTED, 0u) << b.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkOrders,
    ::testing::Values(
        LayoutCase{"two segments with a gap stay one line",
                   {{"a", {10, 10, 50, 20}}, {"b", {80, 10, 120, 20}}}, false, "a b", "{a}{b}"},
        LayoutCase{"touching segments take part through the first",
                   {{"a", {10, 10, 50, 20}}, {"b", {50, 10, 120, 20}}}, false, "a b", "{a}"},
        LayoutCase{"two columns side by side",
                   {{"L1", {0, 0, 100, 10}}, {"L2", {0, 11, 100, 21}},
                    {"R1", {200, 0, 300, 10}}, {"R2", {200, 11, 300, 21}}},
                   false, "L1 R1 | L2 R2", "{L1 L2}{R1 R2}"},
        LayoutCase{"the left column's lines close first",
                   {{"L1", {0, 0, 100, 10}}, {"L2", {0, 11, 100, 21}},
                    {"R", {200, 0, 300, 40}}},
                   false, "L1 | L2 R", "{L1 L2}{R}"},
        LayoutCase{"11 pixels below and overlapping joins the column",
                   {{"C", {0, 0, 100, 10}}, {"R", {200, 5, 300, 15}}, {"X", {0, 21, 100, 31}}},
                   false, "C R | X", "{C}{X}{R}"},
        LayoutCase{"12 pixels below starts a column of its own",
                   {{"C", {0, 0, 100, 10}}, {"R", {200, 5, 300, 15}}, {"X", {0, 22, 100, 32}}},
                   false, "C R | X", "{C}{R}{X}"},
        LayoutCase{"a line under two columns joins neither",
                   {{"A", {0, 0, 100, 10}}, {"B", {90, 0, 200, 10}}, {"X", {50, 11, 150, 21}},
                    {"W", {0, 22, 60, 32}}},
                   false, "A | B | X | W", "{A}{B}{X W}"},
        LayoutCase{"2 pixels between lines start two blocks",
                   {{"L1", {0, 0, 100, 10}}, {"L2", {0, 12, 100, 22}}}, false, "L1 | L2",
                   "{L1}{L2}"},
        LayoutCase{"1 pixel between lines keeps one block",
                   {{"L1", {0, 0, 100, 10}}, {"L2", {0, 11, 100, 21}}}, false, "L1 | L2",
                   "{L1 L2}"},
        LayoutCase{"right to left orders the segments from the right",
                   {{"a", {0, 0, 50, 10}}, {"b", {60, 0, 110, 10}}, {"c", {300, 0, 350, 10}}},
                   true, "c b a", "{c}{b}{a}"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += isalnum(*p) ? *p : '_';
      return name;
    });

TEST(LinkOrderBuild, OneChildAndIgnoredChildren) {
  init_area_type_filters();
  LayoutTree tree;
  Area* p = tree.add("P", GROUP, RECT{0, 0, 400, 400});
  Area* hidden = tree.add("H", GROUP, RECT{0, 0, 400, 100}, p);
  hidden->flags |= AREA_FLAG_IGNORE_SORT;
  tree.add("a", TEXT, RECT{0, 0, 50, 10}, hidden);
  tree.add("b", TEXT, RECT{0, 20, 50, 30}, p);
  Area* single = tree.add("S", GROUP, RECT{0, 50, 100, 90}, p);
  Area* only = tree.add("o", TEXT, RECT{5, 55, 60, 65}, single);
  tree.build();
  // The ignored group's child takes its place among P's children.
  EXPECT_EQ(tree.lines(p, 0), "a | b | S");
  EXPECT_EQ(hidden->links[0].first_child, nullptr);
  EXPECT_EQ(single->links[0].first_child, only);
  EXPECT_EQ(single->links[1].first_child, only);
  EXPECT_EQ(only->links[0].line_start, only);
  EXPECT_EQ(only->links[1].bounds.right, 60);
}

TEST(LinkOrderBuild, ObjectBoundsCoverTheObject) {
  init_area_type_filters();
  LayoutTree tree;
  Area* p = tree.add("P", GROUP, RECT{0, 0, 400, 400});
  tree.add("a", TEXT, RECT{0, 0, 50, 10}, p);
  tree.add("b", TEXT, RECT{60, 0, 120, 10}, p);
  tree.add("c", TEXT, RECT{0, 11, 55, 21}, p);
  tree.build();
  const RECT& line = tree["a"]->links[0].bounds;
  EXPECT_TRUE(line.left == 0 && line.right == 120 && line.bottom == 10);
  const RECT& block = tree["a"]->links[1].bounds;
  EXPECT_TRUE(block.left == 0 && block.right == 55 && block.top == 0 && block.bottom == 21);
}

TEST(LinkOrderBuild, ScreenOrderOfATopLevelWindow) {
  init_area_type_filters();
  LayoutTree tree;
  Area* root = tree.add("root", ROOT, RECT{0, 0, 400, 400});
  Area* app = tree.add("app", APPLICATION, RECT{0, 0, 400, 400}, root);
  Area* group = tree.add("G", GROUP, RECT{0, 0, 400, 100}, app);
  tree.add("t1", TEXT, RECT{0, 0, 50, 10}, group);
  tree.add("t2", TEXT, RECT{100, 0, 150, 10}, app);
  Area* hidden = tree.add("h", TEXT, RECT{0, 50, 50, 60}, group);
  hidden->visibility = AREA_NOT_VISIBLE;
  Area* skipped = tree.add("s", TEXT, RECT{0, 70, 50, 80}, app);
  skipped->flags |= AREA_FLAG_IGNORE_SCREEN;
  Area* partly = tree.add("p", TEXT, RECT{0, 90, 50, 120}, app);
  partly->visibility = AREA_PARTLY_VISIBLE;
  partly->visible_loc.rectangle = RECT{0, 90, 50, 100};
  tree.build();
  EXPECT_EQ(root->links[3].first_child, app);
  EXPECT_EQ(tree.lines(app, 3), "t1 t2 | p");
  EXPECT_EQ(partly->links[3].bounds.bottom, 100);
  EXPECT_NE(tree["t1"]->marks & AREA_MARK_SCREEN_COLLECTED, 0u);
  EXPECT_EQ(hidden->marks & AREA_MARK_SCREEN_COLLECTED, 0u);
}

// The navigation over a fixed tree: two columns, then a paragraph whose first line has two
// touching segments.
class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    init_area_type_filters();
    p = tree.add("P", GROUP, RECT{0, 0, 400, 400});
    p->states[static_cast<int>(AREA_STATE::sort)] = 2;  // read by segments
    tree.add("L1", TEXT, RECT{0, 0, 100, 10}, p);
    tree.add("L2", TEXT, RECT{0, 11, 100, 21}, p);
    tree.add("R1", TEXT, RECT{200, 0, 300, 10}, p);
    tree.add("R2", TEXT, RECT{200, 11, 300, 21}, p);
    tree.add("a", TEXT, RECT{0, 50, 50, 60}, p);
    tree.add("b", TEXT, RECT{50, 50, 100, 60}, p);
    tree.add("c", TEXT, RECT{0, 61, 100, 71}, p);
    tree.build();
  }
  Area* at(const char* name) { return tree[name]; }
  LayoutTree tree;
  Area* p = nullptr;
};

TEST_F(Navigation, TheFixture) {
  EXPECT_EQ(tree.lines(p, 0), "L1 R1 | L2 R2 | a b | c");
  EXPECT_EQ(tree.objects(p), "{L1 L2}{R1 R2}{a c}");
}

TEST_F(Navigation, WalksOfTheOrders) {
  struct Step {
    const char* from;
    Area* (*walk)(Area*);
    const char* result;
  };
  const Step steps[] = {
      {"L1", [](Area* a) { return a->prev_object(1); }, "-"},
      {"R1", [](Area* a) { return a->prev_object(1); }, "L1"},
      {"c", [](Area* a) { return a->prev_object(1); }, "R1"},
      {"L2", [](Area* a) { return a->next_object(1); }, "R1"},
      {"a", [](Area* a) { return a->next_segment_on_line(1); }, "b"},
      // b's next in order 0 is c, but c starts a line in order 1.
      {"b", [](Area* a) { return a->next_segment_on_line(1); }, "-"},
      {"b", [](Area* a) { return a->links[0].next; }, "c"},
      // R1 follows L1 on its line in order 0 but stands in a column of its own.
      {"L1", [](Area* a) { return a->next_segment_on_line(1); }, "-"},
      {"L1", [](Area* a) { return a->next_segment_on_line(0); }, "R1"},
      {"b", [](Area* a) { return a->prev_segment_on_line(1); }, "a"},
      {"a", [](Area* a) { return a->prev_segment_on_line(0); }, "-"},
      {"a", [](Area* a) { return a->last_segment(1); }, "b"},
      {"L2", [](Area* a) { return a->first_line(1); }, "L1"},
      {"c", [](Area* a) { return a->first_segment_in_object(1); }, "a"},
      {"L1", [](Area* a) { return a->next_line_in_object(1); }, "L2"},
      {"L2", [](Area* a) { return a->next_line_in_object(1); }, "-"},
      {"b", [](Area* a) { return a->next_segment_in_object(1); }, "c"},
      {"L2", [](Area* a) { return a->next_segment(1); }, "R1"},
      {"c", [](Area* a) { return a->next_segment(1); }, "-"},
      {"L2", [](Area* a) { return a->next_line(0); }, "a"},
      {"c", [](Area* a) { return a->prev_line(0); }, "a"},
      {"L2", [](Area* a) { return a->prev_line(1); }, "L1"},
      {"R1", [](Area* a) { return a->last_line_in_same_column(); }, "R2"},
      {"a", [](Area* a) { return last_segment_in_column(a); }, "c"},
      {"L1", [](Area* a) { return a->sort_parent(0); }, "P"},
      {"P", [](Area* a) { return a->sort_parent(0); }, "-"},
  };
  for (const Step& s : steps) EXPECT_EQ(tree.name(s.walk(at(s.from))), s.result) << s.from;
  EXPECT_EQ(at("R2")->number_of_lines_in_column(), 2);
  EXPECT_EQ(at("b")->number_of_lines_in_column(), 2);
  EXPECT_EQ(p->number_of_lines_in_column(), 0);
}

TEST_F(Navigation, FindTypeInLocation) {
  at("b")->SetType(EDIT);
  at("R2")->SetType(EDIT);
  EXPECT_EQ(tree.name(p->find_first_type_in_loc(EDIT, nullptr, 0)), "R2");
  location lower = {RECT{0, 40, 400, 400}, nullptr};
  EXPECT_EQ(tree.name(p->find_first_type_in_loc(EDIT, &lower, 0)), "b");
  EXPECT_EQ(tree.name(p->find_next_type_in_loc(EDIT, nullptr, 0, at("R2"))), "b");
  EXPECT_EQ(tree.name(p->find_next_type_in_loc(EDIT, nullptr, 0, at("b"))), "-");
}

TEST_F(Navigation, SplittingAColumnMakesEachLineAnObject) {
  split_column_lines(at("L1"));
  EXPECT_EQ(tree.objects(p), "{L1}{L2}{R1 R2}{a c}");
  EXPECT_EQ(at("L2")->links[1].bounds.top, 11);
  EXPECT_EQ(tree.name(at("L2")->prev_object(1)), "L1");
}

TEST_F(Navigation, DisconnectLeavesEveryOrderConsistent) {
  p->create_nav_sort(-1, 0);
  for (const char* gone : {"L1", "b", "R2"}) {
    at(gone)->sort_disconnect();
    for (int k = 0; k < 3; ++k) {
      int seen = 0;
      Area* before = nullptr;
      for (Area* a = p->links[k].first_child; a != nullptr; a = a->links[k].next, ++seen) {
        EXPECT_NE(tree.name(a), gone) << "order " << k;
        EXPECT_EQ(a->links[k].prev, before) << "order " << k << " at " << tree.name(a);
        EXPECT_NE(a->first_segment_on_line(k), at(gone)) << "order " << k;
        before = a;
        ASSERT_LT(seen, 10);
      }
    }
  }
  EXPECT_EQ(tree.lines(p, 0), "R1 | L2 | a | c");
  EXPECT_EQ(tree.reading(p), "R1 L2 a c");
}

// --- scroll detection ----------------------------------------------------------------------

MSTRING* text_of(const WCHAR* s) {
  MSTRING* m = new MSTRING(0);
  m->Append(s);
  return m;
}

// A list with one item per 10-pixel line.
Area* list_of(LayoutTree& tree, const char* prefix, std::vector<const WCHAR*> items) {
  Area* list = tree.add(prefix, LISTBOX, RECT{0, 0, 200, 200});
  int top = 0;
  for (const WCHAR* item : items) {
    Area* a = tree.add(std::string(prefix) + std::to_string(top), TEXT, RECT{0, top, 200, top + 10},
                       list);
    a->text = text_of(item);
    top += 10;
  }
  tree.build();
  list->create_nav_sort(-4, 0);
  return list;
}

TEST(ScrollDetection, AListScrolledByOneLine) {
  init_area_type_filters();
  LayoutTree before;
  Area* old_list = list_of(before, "old", {u"Alpha", u"Bravo", u"Charlie", u"Delta"});
  old_list->extra_pos(100, 0);
  LayoutTree now;
  Area* list = list_of(now, "new", {u"Bravo", u"Charlie", u"Delta", u"Echo"});
  list->determine_scroll(old_list, 3);
  ASSERT_NE(list->extra, nullptr);
  EXPECT_EQ(list->extra->extra_position[0], 110);
  EXPECT_EQ(list->extra->extra_position[1], 0);
  EXPECT_EQ(list->flags & 0x900000u, 0x900000u);
  // Only the line that came in is marked as scrolled in.
  EXPECT_EQ(now["new30"]->text->Get(0)->written, 2);
  EXPECT_EQ(now["new20"]->text->Get(0)->written, 0);
  EXPECT_EQ(now["new0"]->text->Get(0)->written, 0);
}

TEST(ScrollDetection, ScrolledBackTheOtherWay) {
  init_area_type_filters();
  LayoutTree before;
  Area* old_list = list_of(before, "old", {u"Bravo", u"Charlie", u"Delta", u"Echo"});
  old_list->extra_pos(110, 0);
  LayoutTree now;
  Area* list = list_of(now, "new", {u"Alpha", u"Bravo", u"Charlie", u"Delta"});
  list->determine_scroll(old_list, 3);
  EXPECT_EQ(list->extra->extra_position[0], 100);
  EXPECT_EQ(now["new0"]->text->Get(0)->written, 0);
}

TEST(ScrollDetection, WithoutACounterpartThePositionIsZero) {
  init_area_type_filters();
  LayoutTree now;
  Area* list = list_of(now, "new", {u"Bravo", u"Charlie"});
  list->extra_pos(40, 7);
  list->determine_scroll(nullptr, 3);
  EXPECT_EQ(list->extra->extra_position[0], 0);
  EXPECT_EQ(list->extra->extra_position[1], 0);
  LayoutTree before;
  Area* no_extra = list_of(before, "old", {u"Bravo"});
  list->extra_pos(40, 7);
  list->determine_scroll(no_extra, 3);
  EXPECT_EQ(list->extra->extra_position[0], 0);
}

DETECTION_STAGES layout_stages() {
  init_area_type_filters();
  DETECTION_STAGES stages = {};
  fill_layout_stages(&stages);
  return stages;
}

TEST(ScrollDetection, ThePipelineStagesAreInstalled) {
  DETECTION_STAGES stages = layout_stages();
  LayoutTree before;
  Area* old_list = list_of(before, "old", {u"Alpha", u"Bravo", u"Charlie"});
  old_list->extra_pos(0, 0);
  LayoutTree now;
  Area* list = list_of(now, "new", {u"Bravo", u"Charlie", u"Delta"});
  for (Area* a = list->first_child_area(); a != nullptr; a = a->next_area())
    a->links[2] = AREA_LINK{};
  list->links[2].first_child = nullptr;
  stages.determine_scroll(list, old_list);  // rebuilds the reading order first
  EXPECT_EQ(now.reading(list), "new0 new10 new20");
  EXPECT_EQ(list->extra->extra_position[0], 10);
}

TEST(LinkOrderBuild, TheLayoutStagesOrderTheSituationsTree) {
  DETECTION_STAGES stages = layout_stages();
  LayoutTree tree;
  Area* root = tree.add("root", ROOT, RECT{0, 0, 400, 400});
  Area* app = tree.add("app", APPLICATION, RECT{0, 0, 400, 400}, root);
  tree.add("b", TEXT, RECT{0, 20, 50, 30}, app);
  tree.add("a", TEXT, RECT{0, 0, 50, 10}, app);
  tree.situation->root = root;
  stages.build_line_orders(tree.situation);
  stages.build_screen_order(tree.situation);
  tree.situation->root = nullptr;  // the tree deletes it
  EXPECT_EQ(tree.lines(app, 0), "a | b");
  EXPECT_EQ(tree.lines(app, 3), "a | b");
  EXPECT_EQ(tree.lines(root, 0), "app");
}

}  // namespace

namespace {

TEST(SortBufferTest, GrowsByStepsAndSortsStably) {
  init_area_type_filters();
  LayoutTree tree;
  Area* p = tree.add("P", GROUP, RECT{0, 0, 400, 400});
  SortBuffer buffer;
  for (int i = 0; i < 130; ++i) {
    long top = (129 - i) / 2 * 10;
    ASSERT_EQ(buffer.append(tree.add("a" + std::to_string(i), TEXT, RECT{0, top, 10, top + 5}, p)), 1);
  }
  EXPECT_EQ(buffer.count, 130);
  EXPECT_EQ(buffer.capacity, 192);
  buffer.sort_by_top_left(false);
  // Equal rectangles keep the order in which they were collected.
  EXPECT_EQ(tree.name(buffer.items[0]), "a128");
  EXPECT_EQ(tree.name(buffer.items[1]), "a129");
  EXPECT_EQ(tree.name(buffer.items[129]), "a1");
  for (int i = 1; i < buffer.count; ++i)
    EXPECT_LE(buffer.items[i - 1]->loc.rectangle.top, buffer.items[i]->loc.rectangle.top);
}

}  // namespace
