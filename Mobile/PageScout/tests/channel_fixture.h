// A page server and a client in one process on the virtual clock, with the channel's named
// objects opened once more by the test, so that a test can watch each chunk as it arrives,
// write raw requests and forge chunks.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kernel/internal/clock.h"
#include "page_client.h"
#include "page_server.h"

namespace page_test {

constexpr DWORD REGISTERED_ID = 0x100;
constexpr DWORD STRANGER_ID = 0x200;
// Test handlers answer on these codes.
constexpr DWORD SIZED_REPLY = PAGE_CMD_ELEMENT_TEXT;  // `reply_bytes` bytes of a pattern
constexpr DWORD SCRIPTED = PAGE_CMD_TITLE;            // as `script` says

// The status source the COM object will fill, as a test sets it.
struct ScriptedStatus : PageStatusSource {
  bool busy = false;
  bool compatible = false;
  DWORD ready = 4;
  bool is_busy() override { return busy; }
  bool is_compatible_page() override { return compatible; }
  DWORD ready_state() override { return ready; }
};

// What the scripted handler does on its next call.
struct HandlerScript {
  int result = 1;                // what the handler returns
  bool answers = true;           // whether it writes a reply
  bool answers_twice = false;    // whether it tries a second reply
  std::string text = "answer";  // the reply data
  DWORD delay_ms = 0;            // slept before answering (virtual clock)
  bool last_write_result = false;
  DWORD finished_at = 0;
  HANDLE finished = nullptr;  // set after each call when not null
};
extern HandlerScript script;
extern DWORD reply_bytes;

// Byte i of every patterned reply.
inline BYTE pattern_byte(DWORD i) { return static_cast<BYTE>(i * 7 + 1); }
std::vector<BYTE> pattern(DWORD length);

// The handler table of the tests: the server's own, with the two test handlers.
const PAGE_HANDLERS& test_handlers();

// One chunk as the client saw it.
std::vector<PAGE_BLOCK> watch_chunks(HANDLE reply_event, HANDLE copied_event,
                                     const volatile PAGE_BLOCK* block);

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the server with the scripted status; registers REGISTERED_ID with window 0.
  void start_server();
  // Writes a request as `client` does and watches every chunk of its reply; the server is then
  // idle again (the virtual clock moved only once every thread waited).
  std::vector<PAGE_BLOCK> raw_exchange(PageChannel& client, DWORD command,
                                       const void* data = nullptr, DWORD length = 0);
  // True when a further reply signal is pending (no request should have left one).
  bool reply_signal_pending();
  // Lets every thread settle: returns once the others wait.
  void settle() { Sleep(1); }

  ScriptedStatus status;
  PageServer* server = nullptr;
  PageChannel client{REGISTERED_ID};
  PageChannel stranger{STRANGER_ID};
  HANDLE mapping = nullptr;
  volatile PAGE_BLOCK* block = nullptr;
  HANDLE mutex = nullptr;
  HANDLE request_event = nullptr;
  HANDLE reply_event = nullptr;
  HANDLE copied_event = nullptr;
};

}  // namespace page_test
