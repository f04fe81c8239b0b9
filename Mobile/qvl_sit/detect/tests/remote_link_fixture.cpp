// The maintenance link's fixture.
#include "remote_link_fixture.h"

#include <cstring>

#include "detection_lock.h"
#include "detection_thread.h"
#include "atlas_files.h"

namespace remote_testing {

namespace {

LRESULT CALLBACK quiet_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND make_window(const char16_t* class_name) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = quiet_window;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, class_name, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

void RemoteLinkTest::SetUp() {
  root = std::make_unique<host::testing::TemporaryDeviceRoot>("remote_link");
  WSADATA data;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
  CreateDirectoryW(u"\\Sayro", nullptr);
  ASSERT_TRUE(CreateDirectoryW(SETTINGS_FOLDER, nullptr));
  ASSERT_TRUE(CreateDirectoryW(DEFAULTS_FOLDER, nullptr));
  wcscpy(settingspath, SETTINGS_FOLDER);
  wcscpy(defaultspath, DEFAULTS_FOLDER);
  reader_window = make_window(u"remote_test_reader");
  ReaderWnd = reader_window;
  ReceiveWnd = reader_window;
  port = free_port();
  ASSERT_EQ(1, StartRemoteServer(port));
  unsigned long error = 1;
  ASSERT_EQ(0u, RemoteServerError(&error, RECEIVE_LIMIT_MS));
  ASSERT_EQ(0u, error);
  ASSERT_EQ(static_cast<DWORD>(REMOTE_RUNNING), RemoteServerStatus());
}

void RemoteLinkTest::TearDown() {
  StopRemoteServer();
  for (int waited = 0; RemoteServerStatus() != REMOTE_STOPPED && waited < 500; ++waited) Sleep(10);
  EXPECT_EQ(static_cast<DWORD>(REMOTE_STOPPED), RemoteServerStatus());
  ReaderWnd = nullptr;
  ReceiveWnd = nullptr;
  DestroyWindow(reader_window);
  settingspath[0] = 0;
  defaultspath[0] = 0;
  WSACleanup();
  root.reset();
}

std::unique_ptr<RemoteClient> RemoteLinkTest::connect() {
  auto client = std::make_unique<RemoteClient>(port);
  EXPECT_TRUE(client->connected());
  return client;
}

void RemoteLinkTest::write_device_file(const std::u16string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
}

std::string RemoteLinkTest::read_device_file(const std::u16string& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  return bytes;
}

bool RemoteLinkTest::take_posted(HWND window, UINT message, MSG* taken) {
  for (int waited = 0; waited < 500; ++waited) {
    if (PeekMessageW(taken, window, message, message, PM_REMOVE)) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE);
  }
  return false;
}

}  // namespace remote_testing
