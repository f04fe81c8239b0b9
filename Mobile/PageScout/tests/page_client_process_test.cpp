// The reader's client end in a second simulated process, served by the page server here, as on
// the phone: the objects are found by name, the client registers with its process id, and a
// multi-chunk reply arrives whole.
#include <string>

#include "channel_fixture.h"
#include "page_client_program.h"
#include "testing/device_root_fixture.h"

namespace page_test {
namespace {

class ClientProcess : public ChannelTest {
 protected:
  static void SetUpTestSuite() {
    root = new host::testing::TemporaryDeviceRoot("page_client");
    ASSERT_TRUE(root->install("page_client.exe"));
    ASSERT_TRUE(root->install("qvl_mem.dll"));
  }
  static void TearDownTestSuite() {
    delete root;
    root = nullptr;
  }
  // Runs the client program with that command line; its exit code, and its process id.
  DWORD run_client(const char16_t* line, DWORD* process_id) {
    std::u16string arguments = line;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(u"\\Windows\\page_client.exe", arguments.data(), nullptr, nullptr,
                               FALSE, 0, nullptr, nullptr, nullptr, &process));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 10 * PAGE_CLIENT_WAIT_MS));
    DWORD code = 0xFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    *process_id = process.dwProcessId;
    return code;
  }
  static host::testing::TemporaryDeviceRoot* root;
};
host::testing::TemporaryDeviceRoot* ClientProcess::root = nullptr;

TEST_F(ClientProcess, ItsRequestsAreAnsweredAcrossTheProcesses) {
  start_server();
  static_assert(page_client_sized_code == SIZED_REPLY, "the program asks the sized handler");
  reply_bytes = 2500;
  DWORD process_id = 0;
  EXPECT_EQ(static_cast<DWORD>(page_client_done), run_client(u"3 2500", &process_id));
  // Registered under its process id, without a window.
  std::map<DWORD, HWND> clients = server->clients();
  ASSERT_EQ(1u, clients.count(process_id));
  EXPECT_EQ(nullptr, clients.at(process_id));
}

TEST_F(ClientProcess, WithoutAServerItsRequestsFailAfterTheirWait) {
  DWORD process_id = 0;
  DWORD started = GetTickCount();
  EXPECT_EQ(static_cast<DWORD>(page_client_not_registered), run_client(u"1 0", &process_id));
  EXPECT_EQ(PAGE_CLIENT_WAIT_MS, GetTickCount() - started);
}

TEST_F(ClientProcess, ABusyPageRefusesItsQueriesButAnswersItsStatus) {
  start_server();
  status.busy = true;
  reply_bytes = 10;
  DWORD process_id = 0;
  EXPECT_EQ(static_cast<DWORD>(page_client_wrong_reply), run_client(u"1 10", &process_id));
  EXPECT_EQ(static_cast<DWORD>(page_client_done), run_client(u"1 0", &process_id));
}

}  // namespace
}  // namespace page_test
