// The common block: creation, slots, the client list linked by offsets across views.
#include "common_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CommonBlock : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ZYM_OK, zym_open_common_block(view)); }
  void TearDown() override { zym_close_common_block(view); }

  // Offsets of the list from its head, as the next words give them.
  std::vector<DWORD> list() {
    std::vector<DWORD> offsets;
    zym_find_client(view.block, [&](ZYM_CLIENT* record) {
      offsets.push_back(zym_offset_of(view.block, record));
      return false;
    });
    return offsets;
  }
  DWORD attach(DWORD thread) {
    int slot = zym_first_free_slot(view.block);
    EXPECT_GE(slot, 0);
    view.block->clients[slot].thread_id = thread;
    view.block->clients[slot].process_id = thread / 100;
    zym_link_client(view.block, slot);
    return slot * sizeof(ZYM_CLIENT);
  }

  ZymCommonBlockView view;
};

TEST_F(CommonBlock, TheFirstCreatorStartsWithAnEmptyListAndNoActiveClient) {
  EXPECT_EQ(ZYM_NO_OFFSET, view.block->first_client);
  EXPECT_EQ(ZYM_NO_OFFSET, view.block->active_client);
  EXPECT_EQ(nullptr, view.block->server_window);
  EXPECT_EQ(0, zym_first_free_slot(view.block));
  ZymCommonBlockView second;
  ASSERT_EQ(ZYM_OK, zym_open_common_block(second));
  view.block->active_client = 768;
  EXPECT_EQ(768u, second.block->active_client);  // opened, not zeroed again
  zym_close_common_block(second);
}

TEST_F(CommonBlock, ARecordLinkedInOneViewIsFoundByItsOffsetInAnother) {
  DWORD offset = attach(4711);
  ZymCommonBlockView other;
  ASSERT_EQ(ZYM_OK, zym_open_common_block(other));
  ASSERT_NE(static_cast<void*>(other.block), static_cast<void*>(view.block));
  ZYM_CLIENT* seen = zym_record_at(other.block, offset);
  ASSERT_NE(nullptr, seen);
  EXPECT_EQ(4711u, seen->thread_id);
  EXPECT_EQ(seen, zym_client_of_thread(other.block, 4711));
  EXPECT_EQ(offset, other.block->first_client);
  zym_close_common_block(other);
}

TEST_F(CommonBlock, UnlinkingHeadMiddleOrTailKeepsTheRestInOrder) {
  struct Case {
    const char* which;
    int removed;  // index into the attach order
    std::vector<int> left;  // attach indexes, newest first
  } cases[] = {{"head", 2, {1, 0}}, {"middle", 1, {2, 0}}, {"tail", 0, {2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    zym_close_common_block(view);
    ASSERT_EQ(ZYM_OK, zym_open_common_block(view));
    DWORD offsets[3] = {attach(100), attach(200), attach(300)};
    ASSERT_TRUE(zym_unlink_client(view.block, offsets[c.removed]));
    std::vector<DWORD> expected;
    for (int i : c.left) expected.push_back(offsets[i]);
    EXPECT_EQ(expected, list());
    EXPECT_EQ(ZYM_NO_OFFSET, zym_record_at(view.block, expected.front())->previous);
    EXPECT_EQ(expected.front(), zym_record_at(view.block, expected.back())->previous);
    EXPECT_EQ(0, view.block->slot_in_use[offsets[c.removed] / sizeof(ZYM_CLIENT)]);
    EXPECT_FALSE(zym_unlink_client(view.block, offsets[c.removed]));
  }
}

TEST_F(CommonBlock, TwentySlotsAreAllThereIsAndAFreedSlotIsTakenAgain) {
  for (DWORD i = 0; i < ZYM_MAX_CLIENTS; ++i) attach(1000 + i);
  EXPECT_EQ(-1, zym_first_free_slot(view.block));
  EXPECT_EQ(20u, list().size());
  ASSERT_TRUE(zym_unlink_client(view.block, 7 * sizeof(ZYM_CLIENT)));
  EXPECT_EQ(7, zym_first_free_slot(view.block));
}

TEST_F(CommonBlock, OffsetsThatNameNoSlotFindNoRecord) {
  for (DWORD offset : {DWORD{ZYM_NO_OFFSET}, DWORD{20 * 768}, DWORD{5}, DWORD{15360}})
    EXPECT_EQ(nullptr, zym_record_at(view.block, offset)) << offset;
  // A corrupt list that loops ends after as many steps as there are slots.
  DWORD offset = attach(1);
  zym_record_at(view.block, offset)->next = offset;
  EXPECT_EQ(nullptr, zym_client_of_thread(view.block, 2));
}

TEST_F(CommonBlock, FindsTheNewestClientOfAProcess) {
  attach(501);
  DWORD newer = attach(502);
  attach(601);
  EXPECT_EQ(newer, zym_offset_of(view.block, zym_first_client_of_process(view.block, 5)));
  EXPECT_EQ(nullptr, zym_first_client_of_process(view.block, 7));
}

TEST(StripSizes, DependOnTheKindAndWidth) {
  struct Case {
    DWORD kind, width, bytes;
  } cases[] = {{0, 40, 80}, {1, 4, 8}, {2, 3, 6}, {3, 9, 2}, {3, 8, 1}, {4, 99, 12}, {5, 40, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.bytes, zym_strip_data_size(c.kind, c.width)) << c.kind << " " << c.width;
}

TEST(ChannelName, IsTheThreadIdInEightUpperCaseHexDigits) {
  WCHAR name[32];
  zym_channel_name(0xAB12, name);
  EXPECT_EQ(std::u16string(u"ZYM_CHANNEL_0000AB12"), name);
}

}  // namespace
