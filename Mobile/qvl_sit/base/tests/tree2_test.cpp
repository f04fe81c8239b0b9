// Trees with levels: every change of parent renumbers the moved subtree.
#include <gtest/gtest.h>

#include <string>

#include "tree2.h"

namespace {

struct Node : Tree2 {
  Node(Tree2* parent, char letter) : Tree2(parent), name(letter) {}
  char name;
};

std::string children_of(const Tree2& parent) {
  std::string names;
  for (Tree2* child = parent.first_child; child != nullptr; child = child->next) {
    names += static_cast<Node*>(child)->name;
    EXPECT_EQ(child->parent, &parent);
  }
  return names;
}

// A (root), B child of A, C child of B, D child of C.
class Levels : public ::testing::Test {
 protected:
  Node a{nullptr, 'A'};
  Node* b = new Node(&a, 'B');
  Node* c = new Node(b, 'C');
  Node* d = new Node(c, 'D');

  void expect_levels(unsigned la, unsigned lb, unsigned lc, unsigned ld) {
    EXPECT_EQ(a.level, la);
    EXPECT_EQ(b->level, lb);
    EXPECT_EQ(c->level, lc);
    EXPECT_EQ(d->level, ld);
  }
};

TEST_F(Levels, FollowTheNodesThroughDisconnectAddAndDisconnectItem) {
  expect_levels(0, 1, 2, 3);
  b->disconnect();
  expect_levels(0, 0, 1, 2);
  EXPECT_EQ(children_of(a), "");
  b->add_to_tail(&a);
  expect_levels(0, 1, 2, 3);
  Node* sibling = new Node(&a, 'S');
  b->disconnect_item();
  expect_levels(0, 0, 1, 2);
  EXPECT_EQ(children_of(a), "CS");
  EXPECT_EQ(c->parent, &a);
  EXPECT_EQ(sibling->level, 1u);
  delete b;
}

TEST_F(Levels, AddingToANullParentMakesALevelZeroRoot) {
  c->disconnect();
  c->add_to_head(&a);
  expect_levels(0, 1, 1, 2);
  c->disconnect_add_to_tail(nullptr);
  expect_levels(0, 1, 0, 1);
  EXPECT_TRUE(c->parent == nullptr && c->next == nullptr && c->prev == nullptr);
  c->disconnect_add_to_head(b);
  expect_levels(0, 1, 2, 3);
}

TEST_F(Levels, GroupMovesRenumberEveryMovedSubtree) {
  Node* e = new Node(b, 'E');
  Node target(nullptr, 'T');
  Node* deep = new Node(new Node(&target, 'U'), 'V');
  e->add_group_to_head(deep);
  EXPECT_EQ(children_of(*deep), "CE");
  EXPECT_EQ(c->level, 3u);
  EXPECT_EQ(d->level, 4u);
  EXPECT_EQ(e->level, 3u);
  EXPECT_EQ(children_of(*b), "");
  c->add_group_to_tail(b);
  EXPECT_EQ(children_of(*b), "CE");
  expect_levels(0, 1, 2, 3);
}

TEST_F(Levels, MovesUnderTheirOwnSubtreeAreRefused) {
  b->disconnect_add_to_tail(d);
  b->add_group_to_tail(c);
  expect_levels(0, 1, 2, 3);
  EXPECT_EQ(children_of(a), "B");
  EXPECT_EQ(children_of(*c), "D");
}

TEST(TreeSiblings, MoveElementWalksTheSiblingChainAndStopsAtTheEnds) {
  struct MoveCase {
    const char* what;
    int node, count;
    const char* order;
  };
  constexpr MoveCase cases[] = {
      {"+5 on the second stops last", 1, 5, "ACB"},
      {"-5 on the second stops first", 1, -5, "BAC"},
      {"+1 on the first", 0, 1, "BAC"},
      {"-1 on the first changes nothing", 0, -1, "ABC"},
  };
  for (const MoveCase& row : cases) {
    SCOPED_TRACE(row.what);
    Node parent(nullptr, 'P');
    Node* nodes[3] = {new Node(&parent, 'A'), new Node(&parent, 'B'), new Node(&parent, 'C')};
    nodes[row.node]->move_element(row.count);
    EXPECT_EQ(children_of(parent), row.order);
    EXPECT_EQ(static_cast<Node*>(parent.last_child)->name, row.order[2]);
  }
  Node root(nullptr, 'R');
  root.move_element(1);
  EXPECT_TRUE(root.next == nullptr && root.prev == nullptr);
}

}  // namespace
