// The work-key list: which keys reach which situation, how an item is shared out and released,
// what the reader gathers, and how keys taken from the hook's pending record are kept from being
// recorded twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "work_keys.h"

namespace {

WORKKEYINFO key_record(DWORD time, DWORD key, DWORD code = 0) {
  return WORKKEYINFO{time, 1, key, code != 0 ? 1u : 0u, code};
}

std::vector<DWORD> entry_keys(const RSIT_WORKKEYINFO& info) {
  std::vector<DWORD> keys;
  for (DWORD i = 0; i < info.count; ++i) keys.push_back(info.keys[i].key);
  return keys;
}

int item_count(const WorkKeyList& list) {
  int count = 0;
  for (List2* item = list.head; item != nullptr; item = item->next) ++count;
  return count;
}

class WorkKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, list.open()); }
  void TearDown() override { list.close(); }
  void offer(DWORD time, DWORD key, DWORD code = 0) {
    WORKKEYINFO record = key_record(time, key, code);
    list.offer(&record);
  }
  WorkKeyList list;
};

TEST_F(WorkKeys, KeysGatherInTheCurrentItemUntilASituationTakesIt) {
  offer(100, 0x1000);
  offer(200, 0x1100, 0x41);
  ASSERT_EQ(1, item_count(list));
  const RSIT_WORKKEYINFO& info = list.current()->info;
  EXPECT_EQ(200u, info.time);
  EXPECT_EQ(0x1100u, info.key);
  EXPECT_EQ(1u, info.coded_count);
  EXPECT_EQ(0x41u, info.code);
  EXPECT_EQ((std::vector<DWORD>{0x1000, 0x1100}), entry_keys(info));

  WorkKeyItem* held = nullptr;
  list.get(&held, 0);
  ASSERT_EQ(list.current(), held);
  EXPECT_EQ(WORKKEY_IN_USE, held->flags);
  // A key after the situation took the item starts a new one.
  offer(300, 0x1200);
  EXPECT_EQ(2, item_count(list));
  EXPECT_NE(held, list.current());
  EXPECT_EQ((std::vector<DWORD>{0x1200}), entry_keys(list.current()->info));
}

TEST_F(WorkKeys, ASituationWithoutNewKeysGetsAFreshItemCarryingTheTime) {
  offer(100, 0x1000);
  WorkKeyItem* first = nullptr;
  list.get(&first, 0);
  WorkKeyItem* second = nullptr;
  list.get(&second, 0);
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(100u, second->info.time);
  EXPECT_EQ(0u, second->info.count);
  // Asking again while holding the current item changes nothing.
  WorkKeyItem* same = second;
  list.get(&same, 0);
  EXPECT_EQ(second, same);
  EXPECT_EQ(WORKKEY_IN_USE, second->flags);
}

TEST_F(WorkKeys, ReleasedItemsAreDeletedFromTheHeadAtTheNextKey) {
  offer(100, 0x1000);
  WorkKeyItem* held = nullptr;
  list.get(&held, 0);
  offer(200, 0x1100);
  WorkKeyItem* newer = nullptr;
  list.get(&newer, 0);
  ASSERT_EQ(2, item_count(list));
  held->Free();
  EXPECT_EQ(WORKKEY_FREE, held->flags);
  offer(300, 0x1200);
  // The first item went; the one still held and the new current one stay.
  EXPECT_EQ(2, item_count(list));
  EXPECT_EQ(newer, static_cast<WorkKeyItem*>(list.head));
}

// Situations that no key led to, one after the other, as on a screen that changes by itself:
// the reader keeps two and lets the older go before each new one. The list keeps their items
// and the current one only, however many come, and an item released behind one still held
// stays for the gathering.
TEST_F(WorkKeys, ReleasedItemsAreDeletedFromTheHeadWhenASituationTakesAnItem) {
  offer(100, 0x1000);
  WorkKeyItem* kept[2] = {};
  for (int situation = 0; situation < 10; ++situation) {
    SCOPED_TRACE("situation " + std::to_string(situation + 1));
    if (kept[0] != nullptr) kept[0]->Free();
    WorkKeyItem* made = nullptr;
    list.get(&made, 0);
    kept[0] = kept[1];
    kept[1] = made;
    EXPECT_EQ(kept[0] != nullptr ? 2 : 1, item_count(list));
    EXPECT_EQ(kept[0] != nullptr ? kept[0] : kept[1], static_cast<WorkKeyItem*>(list.head));
    EXPECT_EQ(kept[1], list.current());
  }

  // A situation a key led to, replaced by one without keys: released behind the two still
  // held, its item stays, and the replacing one gathers its key.
  offer(200, 0x1100);
  WorkKeyItem* after_key = nullptr;
  list.get(&after_key, 0);
  after_key->Free();
  WorkKeyItem* replacing = nullptr;
  list.get(&replacing, 0);
  EXPECT_EQ(4, item_count(list));
  EXPECT_EQ(kept[0], static_cast<WorkKeyItem*>(list.head));
  RSIT_WORKKEYINFO out = {};
  replacing->get(&out, kept[1]);
  EXPECT_EQ((std::vector<DWORD>{0x1100}), entry_keys(out));
  init_workkeyinfo(&out);
}

TEST_F(WorkKeys, AKeyAlreadyTakenFromThePendingRecordIsNotRecordedAgain) {
  list.outstanding = 1;  // the reader took one key from the hook's pending record
  WORKKEYINFO record = key_record(100, 0x1000);
  EXPECT_EQ(0, list.offer(&record));
  EXPECT_EQ(0u, list.outstanding);
  EXPECT_EQ(0, item_count(list));
  EXPECT_EQ(1, list.offer(&record));
  EXPECT_EQ(1, item_count(list));
}

TEST_F(WorkKeys, GatheringAloneOrFromAnEarlierItem) {
  offer(100, 0x1000);
  WorkKeyItem* first = nullptr;
  list.get(&first, 0);
  offer(200, 0x1100, 0x42);
  WorkKeyItem* second = nullptr;
  list.get(&second, 0);

  RSIT_WORKKEYINFO out = {};
  second->get(&out, nullptr);
  EXPECT_EQ((std::vector<DWORD>{0x1100}), entry_keys(out));
  EXPECT_EQ(0u, second->info.keys[0].flags) << "gathering alone marks nothing";

  second->get(&out, second);
  EXPECT_EQ((std::vector<DWORD>{0x1100}), entry_keys(out));
  EXPECT_EQ(KEYENTRY_TAKEN, second->info.keys[0].flags);
  EXPECT_EQ(0u, first->info.keys[0].flags);

  // From an earlier item: the keys after it, not the ones that led to its own situation.
  second->get(&out, first);
  EXPECT_EQ((std::vector<DWORD>{0x1100}), entry_keys(out));
  EXPECT_EQ(200u, out.time);
  EXPECT_EQ(0x1100u, out.key);
  EXPECT_EQ(1u, out.coded_count);
  EXPECT_EQ(0x42u, out.code);
  EXPECT_EQ(0u, first->info.keys[0].flags);

  init_workkeyinfo(&out);
  EXPECT_EQ(nullptr, out.keys);
  EXPECT_EQ(0u, out.count + out.time + out.key + out.coded_count + out.code);
}

// Two characters typed one after the other, each leading to a situation of its own: the keys
// between the two situations are the second character alone, also when a quick later situation
// without keys replaces the second one and the keys are gathered again from the first.
TEST_F(WorkKeys, EachSituationGathersOnlyTheKeysSinceTheOneBefore) {
  WorkKeyItem* start = nullptr;
  list.get(&start, 0);
  offer(100, 0x1900, 'p');
  WorkKeyItem* after_p = nullptr;
  list.get(&after_p, 0);
  offer(200, 0x1A00, '2');
  WorkKeyItem* after_2 = nullptr;
  list.get(&after_2, 0);

  RSIT_WORKKEYINFO out = {};
  after_p->get(&out, start);
  EXPECT_EQ((std::vector<DWORD>{0x1900}), entry_keys(out));
  EXPECT_EQ(1u, out.coded_count);
  EXPECT_EQ(DWORD('p'), out.code);

  after_2->get(&out, after_p);
  EXPECT_EQ((std::vector<DWORD>{0x1A00}), entry_keys(out)) << "the p is counted once only";
  EXPECT_EQ(1u, out.coded_count);
  EXPECT_EQ(DWORD('2'), out.code);

  after_2->Free();  // replaced by a later situation that no key led to
  WorkKeyItem* replacing = nullptr;
  list.get(&replacing, 0);
  replacing->get(&out, after_p);
  EXPECT_EQ((std::vector<DWORD>{0x1A00}), entry_keys(out));
  EXPECT_EQ(1u, out.coded_count);
  EXPECT_EQ(DWORD('2'), out.code);
  init_workkeyinfo(&out);
}

TEST_F(WorkKeys, ClosingDeletesEveryItem) {
  offer(100, 0x1000);
  WorkKeyItem* held = nullptr;
  list.get(&held, 0);
  offer(200, 0x1100);
  list.close();
  EXPECT_EQ(nullptr, list.head);
  EXPECT_EQ(nullptr, list.semaphore);
}

}  // namespace
