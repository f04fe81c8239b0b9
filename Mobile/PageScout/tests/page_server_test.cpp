// The page server with the reader's client end in one process: replies cut into chunks and
// collected again, the service rules, client registrations and page events.
#include <string.h>

#include "channel_fixture.h"
#include "qvl_mem.h"

namespace page_test {
namespace {

struct ChunkCase {
  DWORD size;
  std::vector<DWORD> chunk_lengths;  // the last one carries the last-chunk flag
};

TEST_F(ChannelTest, RepliesTravelInChunksOfAThousandBytesAndAreCollectedWhole) {
  start_server();
  const ChunkCase cases[] = {{0, {0}},          {1, {1}},          {1000, {1000}},
                            {1001, {1000, 1}}, {2000, {1000, 1000}}, {2500, {1000, 1000, 500}}};
  for (const ChunkCase& c : cases) {
    SCOPED_TRACE("reply of " + std::to_string(c.size) + " bytes");
    reply_bytes = c.size;
    std::vector<PAGE_BLOCK> chunks = raw_exchange(client, SIZED_REPLY);
    ASSERT_EQ(c.chunk_lengths.size(), chunks.size());
    DWORD offset = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
      const PAGE_BLOCK& chunk = chunks[i];
      SCOPED_TRACE("chunk " + std::to_string(i));
      EXPECT_EQ(REGISTERED_ID, chunk.client_id);
      EXPECT_EQ(i + 1 == chunks.size() ? 1u : 0u, chunk.last_chunk);
      EXPECT_EQ(PAGE_STATUS_DONE, chunk.status);
      EXPECT_EQ(SIZED_REPLY, chunk.command);
      EXPECT_EQ(c.size, chunk.total_length);
      ASSERT_EQ(c.chunk_lengths[i], chunk.chunk_length);
      for (DWORD b = 0; b < chunk.chunk_length; ++b)
        ASSERT_EQ(pattern_byte(offset + b), chunk.data[b]) << "byte " << b;
      for (DWORD b = chunk.chunk_length; b < PAGE_CHUNK_SIZE; ++b)
        ASSERT_EQ(0, chunk.data[b]) << "byte " << b << " beyond the chunk's data";
      offset += chunk.chunk_length;
    }
    EXPECT_TRUE(script.last_write_result);
    EXPECT_FALSE(reply_signal_pending());

    PAGE_REPLY reply;
    ASSERT_TRUE(client.request(SIZED_REPLY, nullptr, 0, &reply));
    EXPECT_EQ(PAGE_STATUS_DONE, reply.status);
    ASSERT_EQ(c.size, reply.length);
    EXPECT_EQ(c.size == 0, reply.data == nullptr);
    if (c.size != 0) {
      EXPECT_EQ(0, memcmp(pattern(c.size).data(), reply.data, c.size));
    }
    qvl_delete(reply.data);
  }
}

struct RuleCase {
  const char* name;
  DWORD command;
  bool registered;
  bool busy;
  int handler_result;    // of the scripted handler
  bool handler_answers;  // whether it writes its reply
  DWORD status;          // expected
  std::vector<BYTE> data;
};

std::vector<BYTE> word(DWORD value) {
  std::vector<BYTE> bytes(4);
  memcpy(bytes.data(), &value, 4);
  return bytes;
}

TEST_F(ChannelTest, ServiceRulesAsOneTable) {
  start_server();
  status.ready = 3;
  const std::vector<BYTE> answer = {'a', 'n', 's', 'w', 'e', 'r'};
  const RuleCase cases[] = {
      {"status while busy, unregistered", PAGE_CMD_STATUS, false, true, 1, true, PAGE_STATUS_DONE, word(1)},
      {"status, ready state", PAGE_CMD_STATUS, true, false, 1, true, PAGE_STATUS_DONE, word(3)},
      {"register while busy", PAGE_CMD_REGISTER, false, true, 1, true, PAGE_STATUS_DONE, {}},
      {"unregister while busy", PAGE_CMD_UNREGISTER, false, true, 1, true, PAGE_STATUS_DONE, {}},
      {"query served", SCRIPTED, true, false, 1, true, PAGE_STATUS_DONE, answer},
      {"query while busy", SCRIPTED, true, true, 1, true, PAGE_STATUS_REFUSED, {}},
      {"query from a stranger", SCRIPTED, false, false, 1, true, PAGE_STATUS_REFUSED, {}},
      {"handler fails", SCRIPTED, true, false, 0, false, PAGE_STATUS_REFUSED, {}},
      {"handler claims success without a reply", SCRIPTED, true, false, 1, false,
       PAGE_STATUS_REFUSED, {}},
      {"unused code 13", 13, true, false, 1, true, PAGE_STATUS_REFUSED, {}},
      {"unused code 39", 39, true, false, 1, true, PAGE_STATUS_REFUSED, {}},
      {"code 69 beyond the table", 69, true, false, 1, true, PAGE_STATUS_REFUSED, {}},
      {"a code of the table not built yet", PAGE_CMD_NEXT, true, false, 1, true,
       PAGE_STATUS_REFUSED, {}},
  };
  script.answers_twice = true;  // the second is never sent
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    status.busy = c.busy;
    script.result = c.handler_result;
    script.answers = c.handler_answers;
    std::vector<PAGE_BLOCK> chunks = raw_exchange(c.registered ? client : stranger, c.command);
    ASSERT_EQ(1u, chunks.size());
    const PAGE_BLOCK& reply = chunks[0];
    EXPECT_EQ(c.registered ? REGISTERED_ID : STRANGER_ID, reply.client_id);
    EXPECT_EQ(c.command, reply.command);
    EXPECT_EQ(c.status, reply.status);
    EXPECT_EQ(1u, reply.last_chunk);
    ASSERT_EQ(c.data.size(), reply.total_length);
    ASSERT_EQ(c.data.size(), reply.chunk_length);
    EXPECT_EQ(c.data, std::vector<BYTE>(reply.data, reply.data + reply.chunk_length));
    EXPECT_FALSE(reply_signal_pending()) << "a second reply";
    // A stranger's register or unregister changes the registrations; put them back.
    server->unregister_client(STRANGER_ID);
  }
}

TEST_F(ChannelTest, AReplyAboveTheLimitIsRefused) {
  start_server();
  reply_bytes = PAGE_REPLY_LIMIT + 1;
  std::vector<PAGE_BLOCK> chunks = raw_exchange(client, SIZED_REPLY);
  ASSERT_EQ(1u, chunks.size());
  EXPECT_EQ(PAGE_STATUS_REFUSED, chunks[0].status);
  EXPECT_EQ(0u, chunks[0].total_length);
  EXPECT_FALSE(script.last_write_result);
  EXPECT_FALSE(reply_signal_pending());
}

TEST_F(ChannelTest, StatusAnswersBusyThenCompatibleThenTheReadyState) {
  start_server();
  struct {
    bool busy, compatible;
    DWORD ready, expected;
  } cases[] = {{true, true, 4, 1}, {false, true, 4, 2}, {false, false, 0, 0}, {false, false, 4, 4}};
  for (const auto& c : cases) {
    status.busy = c.busy;
    status.compatible = c.compatible;
    status.ready = c.ready;
    PAGE_REPLY reply;
    ASSERT_TRUE(client.request(PAGE_CMD_STATUS, nullptr, 0, &reply));
    ASSERT_EQ(4u, reply.length);
    DWORD value = 0;
    memcpy(&value, reply.data, 4);
    EXPECT_EQ(c.expected, value);
    qvl_delete(reply.data);
  }
}

TEST_F(ChannelTest, AServerWithoutAStatusSourceIsBusy) {
  server = new PageServer(test_handlers());
  ASSERT_TRUE(server->start(nullptr));
  ASSERT_TRUE(client.register_client(nullptr));
  PAGE_REPLY reply;
  ASSERT_TRUE(client.request(PAGE_CMD_STATUS, nullptr, 0, &reply));
  ASSERT_EQ(4u, reply.length);
  EXPECT_EQ(1, reply.data[0]);
  qvl_delete(reply.data);
  ASSERT_TRUE(client.request(SCRIPTED, nullptr, 0, &reply));
  EXPECT_EQ(PAGE_STATUS_REFUSED, reply.status);
}

// ---- Registrations and page events ----

LRESULT CALLBACK quiet_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

class Registrations : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = quiet_procedure;
    window_class.lpszClassName = u"page_test_client";
    RegisterClassW(&window_class);
    for (HWND& window : windows) {
      window = CreateWindowW(u"page_test_client", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                             nullptr);
      ASSERT_NE(nullptr, window);
    }
    start_server();
  }
  void TearDown() override {
    for (HWND window : windows)
      if (IsWindow(window)) DestroyWindow(window);
    ChannelTest::TearDown();
  }
  // The page events in this thread's queue: window and event code, in order.
  std::vector<std::pair<HWND, LPARAM>> page_events() {
    std::vector<std::pair<HWND, LPARAM>> events;
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_PAGE_EVENT, WM_PAGE_EVENT, PM_REMOVE))
      events.emplace_back(message.hwnd, message.lParam);
    return events;
  }
  HWND windows[4] = {};
};

TEST_F(Registrations, ASecondRegistrationKeepsTheFirstWindow) {
  PageChannel other(0x30);
  ASSERT_TRUE(other.open());
  ASSERT_TRUE(other.register_client(windows[0]));
  ASSERT_TRUE(other.register_client(windows[1]));
  EXPECT_EQ(windows[0], server->clients().at(0x30));
  // Once the first window is gone, its registration is a dead one and the new window takes it.
  DestroyWindow(windows[0]);
  ASSERT_TRUE(other.register_client(windows[1]));
  EXPECT_EQ(windows[1], server->clients().at(0x30));
}

TEST_F(Registrations, DataOtherThanFourBytesRegistersWindowZero) {
  PageChannel other(0x31);
  ASSERT_TRUE(other.open());
  const BYTE three[] = {1, 2, 3};
  PAGE_REPLY reply;
  ASSERT_TRUE(other.request(PAGE_CMD_REGISTER, three, 3, &reply));
  EXPECT_EQ(PAGE_STATUS_DONE, reply.status);
  ASSERT_EQ(1u, server->clients().count(0x31));
  EXPECT_EQ(nullptr, server->clients().at(0x31));
  // Registered: its queries are served.
  ASSERT_TRUE(other.request(SCRIPTED, nullptr, 0, &reply));
  EXPECT_EQ(PAGE_STATUS_DONE, reply.status);
  qvl_delete(reply.data);
}

TEST_F(Registrations, UnregisteringRemovesTheClientAndAnUnknownIdIsStillDone) {
  PageChannel unknown(0x77);
  ASSERT_TRUE(unknown.open());
  EXPECT_TRUE(unknown.unregister_client());
  EXPECT_TRUE(client.unregister_client());
  EXPECT_EQ(0u, server->clients().count(REGISTERED_ID));
  PAGE_REPLY reply;
  ASSERT_TRUE(client.request(SCRIPTED, nullptr, 0, &reply));
  EXPECT_EQ(PAGE_STATUS_REFUSED, reply.status);
}

TEST_F(Registrations, EventsGoInIncreasingIdOrderAndSkipDeadWindows) {
  server->register_client(0x30, windows[2]);
  server->register_client(0x10, windows[0]);
  server->register_client(0x20, windows[1]);
  server->register_client(0xFFFFFFF0, windows[1]);  // ids compare unsigned: last
  server->register_client(0x25, windows[3]);
  DestroyWindow(windows[1]);
  server->notify_clients(PAGE_EVENT_TITLE_CHANGED);
  server->notify_clients(PAGE_EVENT_DOCUMENT_READ);
  using Event = std::pair<HWND, LPARAM>;
  std::vector<Event> expected = {
      {windows[0], PAGE_EVENT_TITLE_CHANGED}, {windows[3], PAGE_EVENT_TITLE_CHANGED},
      {windows[2], PAGE_EVENT_TITLE_CHANGED}, {windows[0], PAGE_EVENT_DOCUMENT_READ},
      {windows[3], PAGE_EVENT_DOCUMENT_READ}, {windows[2], PAGE_EVENT_DOCUMENT_READ}};
  EXPECT_EQ(expected, page_events());
  // The dead registrations are gone; the client registered without a window stays.
  std::map<DWORD, HWND> left = server->clients();
  EXPECT_EQ(0u, left.count(0x20));
  EXPECT_EQ(0u, left.count(0xFFFFFFF0));
  EXPECT_EQ(1u, left.count(REGISTERED_ID));
}

}  // namespace
}  // namespace page_test
