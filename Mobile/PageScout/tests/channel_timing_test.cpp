// The channel's waits on the virtual clock, and what the client refuses: no server, a mutex
// held elsewhere, a handler slower than the client, a client that stops copying, request data
// too long, and forged or stale chunks.
#include <string.h>

#include <string>

#include "channel_fixture.h"
#include "qvl_mem.h"

namespace page_test {
namespace {

std::string text_of(const PAGE_REPLY& reply) {
  return std::string(reinterpret_cast<const char*>(reply.data), reply.length);
}

TEST_F(ChannelTest, WithoutAServerARequestFailsAfterTwentySecondsAndFreesTheMutex) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    DWORD started = GetTickCount();
    PAGE_REPLY reply{reinterpret_cast<BYTE*>(1), 1, 1};
    EXPECT_FALSE(client.request(PAGE_CMD_STATUS, nullptr, 0, &reply));
    EXPECT_EQ(PAGE_CLIENT_WAIT_MS, GetTickCount() - started);
    EXPECT_EQ(nullptr, reply.data);
    EXPECT_EQ(0u, reply.length);
    // The request is in the block, and the mutex is free.
    EXPECT_EQ(PAGE_CMD_STATUS, block->command);
    EXPECT_EQ(REGISTERED_ID, block->client_id);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0));
    ReleaseMutex(mutex);
  }
}

struct MutexHolder {
  HANDLE release = nullptr;
  HANDLE holding = nullptr;
};

DWORD WINAPI hold_mutex(LPVOID parameter) {
  auto* holder = static_cast<MutexHolder*>(parameter);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, PAGE_MUTEX_NAME);
  WaitForSingleObject(mutex, INFINITE);
  SetEvent(holder->holding);
  WaitForSingleObject(holder->release, INFINITE);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  return 0;
}

TEST_F(ChannelTest, AMutexHeldElsewhereFailsTheRequestWithoutTouchingTheBlock) {
  start_server();
  MutexHolder holder{CreateEventW(nullptr, FALSE, FALSE, nullptr),
                     CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, hold_mutex, &holder, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(holder.holding, 1000));
  memset(const_cast<PAGE_BLOCK*>(block), 0x5A, sizeof(PAGE_BLOCK));
  DWORD started = GetTickCount();
  PAGE_REPLY reply;
  EXPECT_FALSE(client.request(PAGE_CMD_STATUS, nullptr, 0, &reply));
  EXPECT_EQ(PAGE_CLIENT_WAIT_MS, GetTickCount() - started);
  for (DWORD i = 0; i < sizeof(PAGE_BLOCK); ++i)
    ASSERT_EQ(0x5A, reinterpret_cast<const volatile BYTE*>(block)[i]) << "byte " << i;
  SetEvent(holder.release);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(holder.release);
  CloseHandle(holder.holding);
  // Free again: the next request is answered.
  ASSERT_TRUE(client.request(PAGE_CMD_STATUS, nullptr, 0, &reply));
  EXPECT_EQ(PAGE_STATUS_DONE, reply.status);
  qvl_delete(reply.data);
}

TEST_F(ChannelTest, ASlowHandlersReplyIsNeverTakenForTheNextRequest) {
  start_server();
  for (DWORD next : {SCRIPTED, PAGE_CMD_STATUS}) {
    SCOPED_TRACE(next);
    script.delay_ms = PAGE_CLIENT_WAIT_MS + 5000;
    script.text = "late";
    PAGE_REPLY reply;
    DWORD started = GetTickCount();
    EXPECT_FALSE(client.request(SCRIPTED, nullptr, 0, &reply));
    EXPECT_EQ(PAGE_CLIENT_WAIT_MS, GetTickCount() - started);
    // The next request is made while the handler still works on the last one.
    script.delay_ms = 0;
    script.text = "fresh";
    ASSERT_TRUE(client.request(next, nullptr, 0, &reply));
    EXPECT_EQ(PAGE_STATUS_DONE, reply.status);
    if (next == SCRIPTED) EXPECT_EQ("fresh", text_of(reply));
    else EXPECT_EQ(4u, reply.length);
    qvl_delete(reply.data);
    settle();
    EXPECT_FALSE(reply_signal_pending());
  }
}

TEST_F(ChannelTest, AClientThatStopsCopyingReleasesTheServerWithinItsBoundedWait) {
  start_server();
  script.finished = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  reply_bytes = 2500;
  ASSERT_TRUE(client.write_request(SIZED_REPLY, nullptr, 0));
  DWORD started = GetTickCount();
  // The first chunk arrives and is never acknowledged.
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(reply_event, PAGE_CLIENT_WAIT_MS));
  EXPECT_EQ(0u, block->last_chunk);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(script.finished, PAGE_CLIENT_WAIT_MS));
  EXPECT_FALSE(script.last_write_result);
  EXPECT_EQ(PAGE_COPIED_WAIT_MS, script.finished_at - started);
  EXPECT_LT(PAGE_COPIED_WAIT_MS, PAGE_CLIENT_WAIT_MS / 2);
  // The rest was dropped; the server serves the next request.
  settle();
  EXPECT_FALSE(reply_signal_pending());
  PAGE_REPLY reply;
  ASSERT_TRUE(client.request(PAGE_CMD_STATUS, nullptr, 0, &reply));
  EXPECT_EQ(PAGE_STATUS_DONE, reply.status);
  qvl_delete(reply.data);
}

TEST_F(ChannelTest, RequestDataAboveAThousandBytesIsNotSent) {
  start_server();
  std::vector<BYTE> data(1001, 'x');
  memset(const_cast<PAGE_BLOCK*>(block), 0x5A, sizeof(PAGE_BLOCK));
  DWORD started = GetTickCount();
  PAGE_REPLY reply;
  EXPECT_FALSE(client.request(PAGE_CMD_FIND_TEXT, data.data(), 1001, &reply));
  EXPECT_FALSE(client.request(PAGE_CMD_FIND_TEXT, nullptr, 4, &reply));
  EXPECT_FALSE(client.write_request(PAGE_CMD_FIND_TEXT, data.data(), 1001));
  EXPECT_EQ(started, GetTickCount());
  EXPECT_EQ(0x5A5A5A5Au, block->command);
  // A thousand bytes go, and the handler sees all of them.
  script.result = 0;
  ASSERT_TRUE(client.request(SCRIPTED, data.data(), 1000, &reply));
  EXPECT_EQ(1000u, server->request().chunk_length);
  EXPECT_EQ(1000u, server->request_length());
  EXPECT_EQ('x', server->request().data[999]);
}

// ---- Chunks as a forger or a stale reply leaves them ----

struct Feed {
  std::vector<PAGE_BLOCK> chunks;
  volatile PAGE_BLOCK* block;
  HANDLE reply_event;
  HANDLE copied_event;
  int acknowledged = 0;
};

// Writes each chunk once the client copied the one before, as a server would.
DWORD WINAPI feed_chunks(LPVOID parameter) {
  auto* feed = static_cast<Feed*>(parameter);
  for (const PAGE_BLOCK& chunk : feed->chunks) {
    memcpy(const_cast<PAGE_BLOCK*>(feed->block), &chunk, sizeof(chunk));
    SetEvent(feed->reply_event);
    if (WaitForSingleObject(feed->copied_event, PAGE_CLIENT_WAIT_MS) != WAIT_OBJECT_0) break;
    ++feed->acknowledged;
  }
  return 0;
}

PAGE_BLOCK chunk_of(DWORD id, DWORD command, DWORD total, DWORD length, DWORD last,
                    const char* text = "", DWORD status = PAGE_STATUS_DONE) {
  PAGE_BLOCK chunk{};
  chunk.client_id = id;
  chunk.last_chunk = last;
  chunk.status = status;
  chunk.command = command;
  chunk.total_length = total;
  chunk.chunk_length = length;
  memcpy(chunk.data, text, strlen(text));
  return chunk;
}

struct FeedCase {
  const char* name;
  std::vector<PAGE_BLOCK> chunks;
  bool collected;
  std::string data;  // when collected
};

TEST_F(ChannelTest, ForgedAndStaleChunksAreSkipped) {
  constexpr DWORD ID = REGISTERED_ID;
  constexpr DWORD CODE = SCRIPTED;
  const FeedCase cases[] = {
      {"a total of 2 GB", {chunk_of(ID, CODE, 0x80000000u, 4, 1, "huge")}, false, ""},
      {"a total just above the limit", {chunk_of(ID, CODE, PAGE_REPLY_LIMIT + 1, 4, 0, "huge")},
       false, ""},
      {"a chunk of 1020 bytes", {chunk_of(ID, CODE, 1020, 1020, 1)}, false, ""},
      {"a chunk beyond what remains",
       {chunk_of(ID, CODE, 1500, 1000, 0), chunk_of(ID, CODE, 1500, 1000, 1)}, false, ""},
      {"a last chunk that leaves the reply short", {chunk_of(ID, CODE, 10, 4, 1, "shor")}, false,
       ""},
      {"a short chunk that is not the last",
       {chunk_of(ID, CODE, 1500, 10, 0), chunk_of(ID, CODE, 1500, 1490, 1)}, false, ""},
      {"an empty chunk that is not the last", {chunk_of(ID, CODE, 0, 0, 0)}, false, ""},
      {"a status that is none", {chunk_of(ID, CODE, 4, 4, 1, "odd!", 0)}, false, ""},
      {"another client's reply first",
       {chunk_of(ID + 1, CODE, 4, 4, 1, "late"), chunk_of(ID, CODE, 4, 4, 1, "good")}, true,
       "good"},
      {"another command's reply first",
       {chunk_of(ID, CODE + 1, 4, 4, 1, "late"), chunk_of(ID, CODE, 4, 4, 1, "good")}, true,
       "good"},
      {"a total that changes between chunks",
       {chunk_of(ID, CODE, 1001, 1000, 0), chunk_of(ID, CODE, 1002, 2, 1),
        chunk_of(ID, CODE, 1001, 1, 1, "z")},
       true, std::string(1000, '\0') + "z"},
  };
  for (const FeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Feed feed{c.chunks, block, reply_event, copied_event};
    HANDLE thread = CreateThread(nullptr, 0, feed_chunks, &feed, 0, nullptr);
    DWORD started = GetTickCount();
    PAGE_REPLY reply;
    EXPECT_EQ(c.collected, client.read_reply(CODE, &reply));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // Every chunk was acknowledged, taken or not.
    EXPECT_EQ(static_cast<int>(c.chunks.size()), feed.acknowledged);
    if (c.collected) {
      EXPECT_EQ(c.data, text_of(reply));
      EXPECT_LT(GetTickCount() - started, PAGE_CLIENT_WAIT_MS);
    } else {
      EXPECT_EQ(nullptr, reply.data);
      EXPECT_EQ(PAGE_CLIENT_WAIT_MS, GetTickCount() - started);
    }
    qvl_delete(reply.data);
  }
}

}  // namespace
}  // namespace page_test
