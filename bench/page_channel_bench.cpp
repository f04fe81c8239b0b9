// The page channel across two simulated processes: the page server here, the reader's client
// end in the client program of the channel's tests, run in its own process. Each round is one
// request with its reply:
//   roundtrip: the status (4 bytes of reply), the reader's cheapest question;
//   reply:     a reply of 10 KB (eleven chunks).
// Usage: page_channel_bench roundtrip|reply ROUNDS   (bench/count_instructions.sh runs it
// under the counter with N and 2N rounds and sums the threads of both processes).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "page_client_program.h"
#include "page_server.h"
#include "testing/device_root_fixture.h"

namespace {

constexpr DWORD REPLY_BYTES = 10 * 1024;

struct ReadyPage : PageStatusSource {
  bool is_busy() override { return false; }
  bool is_compatible_page() override { return false; }
  DWORD ready_state() override { return 4; }
};

std::vector<BYTE> reply_pattern() {
  std::vector<BYTE> bytes(REPLY_BYTES);
  for (DWORD i = 0; i < REPLY_BYTES; ++i) bytes[i] = page_client_pattern_byte(i);
  return bytes;
}

int sized_reply(PageServer& server, DWORD client_id) {
  static const std::vector<BYTE> bytes = reply_pattern();
  return server.write_reply(client_id, page_client_sized_code, PAGE_STATUS_DONE, bytes.data(),
                            REPLY_BYTES)
             ? 1
             : 0;
}

PAGE_HANDLERS bench_handlers() {
  PAGE_HANDLERS table = page_handlers;
  table.by_code[page_client_sized_code] = sized_reply;
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  long rounds = argc == 3 ? atol(argv[2]) : 0;
  bool reply = argc == 3 && strcmp(argv[1], "reply") == 0;
  if ((!reply && !(argc == 3 && strcmp(argv[1], "roundtrip") == 0)) || rounds <= 0) {
    fprintf(stderr, "usage: page_channel_bench roundtrip|reply ROUNDS\n");
    return 2;
  }
  host::testing::TemporaryDeviceRoot root("page_channel_bench");
  if (!root.install("page_client.exe") || !root.install("qvl_mem.dll")) {
    fprintf(stderr, "page_client.exe or qvl_mem.dll is not built\n");
    return 2;
  }
  static const PAGE_HANDLERS handlers = bench_handlers();
  ReadyPage page;
  PageServer server(handlers);
  if (!server.start(&page)) return 1;
  std::u16string line = u"";
  for (char c : std::to_string(rounds) + (reply ? " 10240" : " 0")) line += static_cast<char16_t>(c);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(u"\\Windows\\page_client.exe", line.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, nullptr, &process))
    return 1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  printf("%s: %ld rounds, client ended with %lu\n", argv[1], rounds,
         static_cast<unsigned long>(code));
  return code == 0 ? 0 : 1;
}
