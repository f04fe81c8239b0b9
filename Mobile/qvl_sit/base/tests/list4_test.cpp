// Indexed lists: indexes after removal, and get_list4's cursor.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "list4.h"

namespace {

class IndexedList : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 6; ++i) elements.push_back(std::make_unique<List4>(&list));
  }
  List4* at(int i) { return elements[i].get(); }

  LIST4 list = {};
  std::vector<std::unique_ptr<List4>> elements;
};

TEST_F(IndexedList, DisconnectingTheFirstRenumbersTheRest) {
  elements.resize(3);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(at(0)->index, 0);
  EXPECT_EQ(at(2)->index, 2);
  at(0)->disconnect();
  EXPECT_EQ(at(0)->index, -1);
  EXPECT_EQ(at(1)->index, 0);
  EXPECT_EQ(at(2)->index, 1);
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.first, at(1));
}

TEST_F(IndexedList, IndexesOutsideTheListGiveNullAndLeaveTheCursor) {
  ASSERT_EQ(get_list4(&list, 3), at(3));
  for (int index : {-1, 6, 100}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(get_list4(&list, index), nullptr);
    EXPECT_EQ(list.cursor, at(3));
  }
  EXPECT_EQ(get_list4(nullptr, 0), nullptr);
}

TEST_F(IndexedList, EveryIndexIsFoundFromEitherEnd) {
  for (int index : {0, 5, 2, 3, 1, 4}) {
    SCOPED_TRACE(index);
    list.cursor = nullptr;
    EXPECT_EQ(get_list4(&list, index), at(index));
    EXPECT_EQ(list.cursor, at(index));
  }
}

// A decoy stands where a walk from either end would go: the first element's next and the last
// element's prev lead to it, so only steps from the cursor find the right elements.
TEST_F(IndexedList, ConsecutiveIndexesStepFromTheCursorInsteadOfWalking) {
  List4 decoy(nullptr);
  decoy.next = &decoy;
  decoy.prev = &decoy;
  ASSERT_EQ(get_list4(&list, 0), at(0));
  ASSERT_EQ(get_list4(&list, 1), at(1));
  at(0)->next = &decoy;
  at(5)->prev = &decoy;
  for (int index : {2, 3, 4, 3, 2}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(get_list4(&list, index), at(index));
  }
  at(0)->next = at(1);
  at(5)->prev = at(4);
  decoy.next = nullptr;
  decoy.prev = nullptr;
}

TEST_F(IndexedList, MovesForgetTheCursorAndTheNextInnerIndexIsWalkedTo) {
  ASSERT_EQ(get_list4(&list, 4), at(4));
  at(4)->move_to_head();
  EXPECT_EQ(list.cursor, nullptr);
  EXPECT_EQ(at(4)->index, 0);
  EXPECT_EQ(get_list4(&list, 2), at(1));
  EXPECT_EQ(get_list4(&list, 4), at(3));

  at(1)->move_element(1);
  EXPECT_EQ(list.cursor, nullptr);
  EXPECT_EQ(at(1)->index, 3);
  EXPECT_EQ(at(2)->index, 2);
  EXPECT_EQ(get_list4(&list, 3), at(1));

  // Appending keeps the cursor: no index changed.
  List4 appended(&list);
  EXPECT_EQ(list.cursor, at(1));
  EXPECT_EQ(appended.index, 6);
}

}  // namespace
