#include <gtest/gtest.h>

#include <vector>

#include "osm_list.h"

namespace {

struct Node : OsmList {
  Node(OsmList** list_head, int node_id, OsmList* after = nullptr)
      : OsmList(list_head, after), id(node_id) {}
  ~Node() override {
    if (destroyed != nullptr) destroyed->push_back(id);
  }
  int id;
  std::vector<int>* destroyed = nullptr;
};

// Two list heads, as an owner of lists keeps them, and a reader of their order that also
// checks the links of every element.
class OsmListTest : public ::testing::Test {
 protected:
  std::vector<int> order(OsmList** list_head) {
    std::vector<int> ids;
    OsmList* previous = nullptr;
    for (OsmList* node = *list_head; node != nullptr; node = node->next) {
      EXPECT_EQ(node->prev, previous);
      EXPECT_EQ(node->head, list_head);
      ids.push_back(static_cast<Node*>(node)->id);
      previous = node;
    }
    return ids;
  }

  OsmList* first = nullptr;
  OsmList* second = nullptr;
};

using Ids = std::vector<int>;

TEST_F(OsmListTest, EachNewNodeBecomesTheFirstElement) {
  Node a(&first, 1), b(&first, 2), c(&first, 3);
  EXPECT_EQ(order(&first), (Ids{3, 2, 1}));
  EXPECT_EQ(c.last(), &a);
  EXPECT_EQ(a.last(), &a);
}

TEST_F(OsmListTest, ANodeMadeAfterAnotherFollowsItInItsList) {
  Node a(&first, 1), b(&first, 2);
  Node c(&second, 3, &b);  // b's list wins over the head given
  Node d(&first, 4, &a);   // after the last element
  EXPECT_EQ(order(&first), (Ids{2, 3, 1, 4}));
  EXPECT_EQ(second, nullptr);
}

TEST_F(OsmListTest, MoveToTopMakesTheLastFirstAndKeepsTheOthersInOrder) {
  Node a(&first, 1), b(&first, 2), c(&first, 3);
  a.move_to_top();
  EXPECT_EQ(order(&first), (Ids{1, 3, 2}));
  a.move_to_top();
  EXPECT_EQ(order(&first), (Ids{1, 3, 2}));
  b.move_to_top();
  EXPECT_EQ(order(&first), (Ids{2, 1, 3}));
}

TEST_F(OsmListTest, MoveToBottomMakesANodeLast) {
  Node a(&first, 1), b(&first, 2), c(&first, 3);
  c.move_to_bottom();
  EXPECT_EQ(order(&first), (Ids{2, 1, 3}));
  b.move_to_bottom();
  EXPECT_EQ(order(&first), (Ids{1, 3, 2}));
  b.move_to_bottom();
  EXPECT_EQ(order(&first), (Ids{1, 3, 2}));
}

TEST_F(OsmListTest, DestroyingTheHeadMakesTheSecondElementFirst) {
  Node a(&first, 1), b(&first, 2);
  {
    Node c(&first, 3);
  }
  EXPECT_EQ(first, &b);
  EXPECT_EQ(b.prev, nullptr);
  EXPECT_EQ(order(&first), (Ids{2, 1}));
}

TEST_F(OsmListTest, DestroyingTheLastAndTheOnlyElementTouchesNoMissingNeighbour) {
  std::vector<int> destroyed;
  Node* a = new Node(&first, 1);
  Node* b = new Node(&first, 2);
  Node* c = new Node(&first, 3);
  for (Node* node : {a, b, c}) node->destroyed = &destroyed;
  delete a;  // the last element: it has no next
  EXPECT_EQ(order(&first), (Ids{3, 2}));
  delete b;
  EXPECT_EQ(order(&first), (Ids{3}));
  OsmList* base = c;
  delete base;  // the only element, through the base class
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(destroyed, (Ids{1, 2, 3}));
}

TEST_F(OsmListTest, InsertAfterWithoutANodeMovesToTheFrontOfAnotherList) {
  Node a(&first, 1), b(&first, 2), c(&first, 3);
  Node x(&second, 9);
  b.insert_after(nullptr, &second);
  EXPECT_EQ(order(&first), (Ids{3, 1}));
  EXPECT_EQ(order(&second), (Ids{2, 9}));
  c.insert_after(&x, &first);  // after x: x's list, whatever head is given
  EXPECT_EQ(order(&first), (Ids{1}));
  EXPECT_EQ(order(&second), (Ids{2, 9, 3}));
  c.insert_after(&c, &first);
  EXPECT_EQ(order(&second), (Ids{2, 9, 3}));
}

TEST_F(OsmListTest, ChangeHeadRepointsEveryElementAtTheMovedVariable) {
  Node a(&first, 1), b(&first, 2), c(&first, 3);
  second = first;
  b.change_head(&second);
  first = nullptr;
  EXPECT_EQ(order(&second), (Ids{3, 2, 1}));
  a.move_to_top();
  EXPECT_EQ(order(&second), (Ids{1, 3, 2}));
  EXPECT_EQ(first, nullptr);
}

}  // namespace
