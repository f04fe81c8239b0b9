#include "channel_fixture.h"

#include <string.h>

namespace page_test {

HandlerScript script;
DWORD reply_bytes = 0;

std::vector<BYTE> pattern(DWORD length) {
  std::vector<BYTE> bytes(length);
  for (DWORD i = 0; i < length; ++i) bytes[i] = pattern_byte(i);
  return bytes;
}

namespace {

int sized_reply(PageServer& server, DWORD client_id) {
  std::vector<BYTE> bytes = pattern(reply_bytes);
  script.last_write_result =
      server.write_reply(client_id, SIZED_REPLY, PAGE_STATUS_DONE, bytes.data(), reply_bytes);
  script.finished_at = GetTickCount();
  if (script.finished != nullptr) SetEvent(script.finished);
  return 1;
}

// Its answer is the one scripted when it was called, whatever the test scripts meanwhile.
int scripted(PageServer& server, DWORD client_id) {
  std::string text = script.text;
  if (script.delay_ms != 0) Sleep(script.delay_ms);
  if (script.answers)
    script.last_write_result = server.write_reply(client_id, SCRIPTED, PAGE_STATUS_DONE,
                                                  text.data(), static_cast<DWORD>(text.size()));
  if (script.answers && script.answers_twice)
    script.last_write_result = server.write_reply(client_id, SCRIPTED, PAGE_STATUS_DONE, "again", 5);
  script.finished_at = GetTickCount();
  if (script.finished != nullptr) SetEvent(script.finished);
  return script.result;
}

PAGE_HANDLERS make_test_handlers() {
  PAGE_HANDLERS table = page_handlers;
  table.by_code[SIZED_REPLY] = sized_reply;
  table.by_code[SCRIPTED] = scripted;
  return table;
}

}  // namespace

const PAGE_HANDLERS& test_handlers() {
  static const PAGE_HANDLERS table = make_test_handlers();
  return table;
}

std::vector<PAGE_BLOCK> watch_chunks(HANDLE reply_event, HANDLE copied_event,
                                     const volatile PAGE_BLOCK* block) {
  std::vector<PAGE_BLOCK> chunks;
  while (WaitForSingleObject(reply_event, PAGE_CLIENT_WAIT_MS) == WAIT_OBJECT_0) {
    PAGE_BLOCK chunk;
    memcpy(&chunk, const_cast<const PAGE_BLOCK*>(block), sizeof(chunk));
    chunks.push_back(chunk);
    SetEvent(copied_event);
    if (chunk.last_chunk != 0 || chunks.size() > 2000) break;
  }
  return chunks;
}

void ChannelTest::SetUp() {
  script = HandlerScript{};
  reply_bytes = 0;
  host::clock::use_virtual(true);
  ASSERT_TRUE(client.open());
  ASSERT_TRUE(stranger.open());
  mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, PAGE_BLOCK_NAME);
  ASSERT_NE(nullptr, mapping);
  block = static_cast<volatile PAGE_BLOCK*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, PAGE_BLOCK_SIZE));
  ASSERT_NE(nullptr, block);
  mutex = CreateMutexW(nullptr, FALSE, PAGE_MUTEX_NAME);  // opens the client's
  request_event = OpenEventW(EVENT_ALL_ACCESS, FALSE, PAGE_REQUEST_EVENT_NAME);
  reply_event = OpenEventW(EVENT_ALL_ACCESS, FALSE, PAGE_REPLY_EVENT_NAME);
  copied_event = OpenEventW(EVENT_ALL_ACCESS, FALSE, PAGE_COPIED_EVENT_NAME);
  ASSERT_NE(nullptr, mutex);
  ASSERT_NE(nullptr, request_event);
  ASSERT_NE(nullptr, reply_event);
  ASSERT_NE(nullptr, copied_event);
  // Signals left by an earlier test are no part of this one.
  ResetEvent(request_event);
  ResetEvent(reply_event);
  ResetEvent(copied_event);
}

void ChannelTest::TearDown() {
  delete server;
  server = nullptr;
  client.close();
  stranger.close();
  if (block != nullptr) UnmapViewOfFile(const_cast<PAGE_BLOCK*>(block));
  for (HANDLE handle : {mapping, mutex, request_event, reply_event, copied_event})
    if (handle != nullptr) CloseHandle(handle);
  if (script.finished != nullptr) CloseHandle(script.finished);
  script.finished = nullptr;
  host::clock::use_virtual(false);
}

void ChannelTest::start_server() {
  server = new PageServer(test_handlers());
  ASSERT_TRUE(server->start(&status));
  ASSERT_TRUE(client.register_client(nullptr));
}

std::vector<PAGE_BLOCK> ChannelTest::raw_exchange(PageChannel& from, DWORD command,
                                                  const void* data, DWORD length) {
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0));
  EXPECT_TRUE(from.write_request(command, data, length));
  std::vector<PAGE_BLOCK> chunks = watch_chunks(reply_event, copied_event, block);
  ReleaseMutex(mutex);
  settle();
  return chunks;
}

bool ChannelTest::reply_signal_pending() {
  return WaitForSingleObject(reply_event, 0) == WAIT_OBJECT_0;
}

}  // namespace page_test
