// The server program in the test's process: the driver fixture's device root, server folder
// and test drivers, with the program's server object on the same common block, the real
// server window and a notification window for the test thread as its client.
#pragma once

#include "server_fixture.h"
#include "zym_program.h"
#include "zym_program_dialogs.h"

#include <host/message_box_script.h>

#include "kernel/internal/clock.h"

#include <algorithm>
#include <vector>

namespace program_test {

constexpr UINT CLIENT_MESSAGE = WM_USER + 9;

class ProgramTest : public server_test::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The driver fixture's own record stands for no client here.
    zym_forget_client(static_cast<int>(client_offset / sizeof(ZYM_CLIENT)));
    zym_unlink_client(server.block, client_offset);
    ZymServer& program = zym_program();
    program = ZymServer();
    program.common.block = server.block;
    program.semaphore = zym_open_semaphore();
    program.block_created = true;
    server.reinstall_units = zym_reinstall_all_units;
    server.refresh_configuration = zym_refresh_driver_list;
    wcscpy(server.driver_settings_path, u"\\Program Files\\Quorvel\\Zym\\ZYMDriver.ini");
    ASSERT_TRUE(zym_register_server_class(server.instance));
    window = zym_create_server_window(server.instance);
    ASSERT_NE(window, nullptr);
    server.window = window;
    WNDCLASSW client_class{};
    client_class.lpfnWndProc = client_procedure;
    client_class.lpszClassName = u"ZymProgramTestClient";
    RegisterClassW(&client_class);
    client_window = CreateWindowExW(0, u"ZymProgramTestClient", u"", 0, 0, 0, 0, 0, nullptr,
                                    nullptr, nullptr, nullptr);
    notifications().clear();
    host::take_message_box_calls();
  }

  void TearDown() override {
    zym_delete_all_units();
    ZymServer& program = zym_program();
    for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot)
      if (server.clients[slot].channel != nullptr)
        zym_detach(static_cast<DWORD>(slot * sizeof(ZYM_CLIENT)));
    if (program.progress_dialog != nullptr) DestroyWindow(program.progress_dialog);
    DestroyWindow(window);
    DestroyWindow(client_window);
    UnregisterClassW(u"ZymProgramTestClient", nullptr);
    UnregisterClassW(ZYM_SERVER_CLASS, server.instance);
    CloseHandle(program.semaphore);
    program = ZymServer();
    server.window = nullptr;
    ServerTest::TearDown();
  }

  // Attaches the test thread with the client window; the record's offset.
  DWORD attach_client() {
    LRESULT answer = SendMessageW(window, WM_ZYM_ATTACH, GetCurrentThreadId(), GetCurrentProcessId());
    EXPECT_NE(answer, 0);
    ZYM_CLIENT* record = zym_client_of_thread(server.block, GetCurrentThreadId());
    if (record == nullptr) return ZYM_NO_OFFSET;
    record->window = client_window;
    record->message = CLIENT_MESSAGE;
    return zym_offset_of(server.block, record);
  }

  // Delivers messages and lets the virtual clock run, for up to `rounds` timer ticks.
  bool pump_until_quit(int rounds) {
    for (int round = 0; round < rounds; ++round) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return true;
        DispatchMessageW(&message);
      }
      Sleep(ZYM_TIMER_MS);
    }
    return false;
  }

  static std::vector<WPARAM>& notifications() {
    static std::vector<WPARAM> received;
    return received;
  }

  HWND window = nullptr;
  HWND client_window = nullptr;

 private:
  static LRESULT CALLBACK client_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == CLIENT_MESSAGE) notifications().push_back(wparam);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
};

}  // namespace program_test
