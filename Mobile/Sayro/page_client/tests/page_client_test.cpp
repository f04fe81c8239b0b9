// The reader's one page channel: opened when first needed, with the process's id as client id,
// shared by every later user, and closed whole at reader stop.
#include <gtest/gtest.h>

#include "page_client.h"

namespace {

bool channel_objects_exist() {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, PAGE_BLOCK_NAME);
  if (mapping == nullptr) return false;
  CloseHandle(mapping);
  return true;
}

TEST(ReaderPageChannel, IsOpenedOnceWithTheProcessIdAndClosedAtReaderStop) {
  ASSERT_FALSE(channel_objects_exist());
  PageChannel* first = reader_page_channel();
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(first->is_open());
  EXPECT_EQ(GetCurrentProcessId(), first->client_id());
  EXPECT_TRUE(channel_objects_exist());
  EXPECT_EQ(first, reader_page_channel());
  close_reader_page_channel();
  EXPECT_FALSE(channel_objects_exist());
  close_reader_page_channel();  // a second stop finds nothing to close
  PageChannel* again = reader_page_channel();
  ASSERT_NE(nullptr, again);
  EXPECT_TRUE(again->is_open());
  close_reader_page_channel();
}

TEST(ReaderPageChannel, AClosedChannelSendsNothing) {
  PageChannel channel(5);
  PAGE_REPLY reply{reinterpret_cast<BYTE*>(1), 1, 1};
  EXPECT_FALSE(channel.request(PAGE_CMD_STATUS, nullptr, 0, &reply));
  EXPECT_EQ(nullptr, reply.data);
  EXPECT_FALSE(channel.write_request(PAGE_CMD_STATUS, nullptr, 0));
  EXPECT_FALSE(channel.register_client(nullptr));
  EXPECT_FALSE(channel_objects_exist());
}

}  // namespace
