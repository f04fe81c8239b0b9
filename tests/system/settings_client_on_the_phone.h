// Another program on the booted phone using the reader's external settings interface: the
// interface's test client, copied into the device root, sends one request a run and writes the
// reader's answer to a file of the device root.
#pragma once

#include <gtest/gtest.h>

#include <testing/device_root_fixture.h>

#include <api32_share.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace phone_test {

// Copies the client into the device root; false when it was not built.
inline bool install_settings_client(const host::testing::TemporaryDeviceRoot& root) {
  return root.install("api32_client.exe", "");
}

// Runs the client with a request (kind id length value) and gives its answer file: a line
// "status length", then the data's bytes up to the length as hexadecimal pairs.
inline std::string ask_reader(const host::testing::TemporaryDeviceRoot& root,
                              const std::string& request) {
  constexpr DWORD client_limit_ms = 30000;
  std::filesystem::remove(root.path() / "api32_answer.txt");
  std::string line = request + " 7 7 \\api32_answer.txt";
  std::u16string arguments(line.begin(), line.end());
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(CreateProcessW(u"\\api32_client.exe", arguments.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, nullptr, &process));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, client_limit_ms));
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  std::ifstream file(root.path() / "api32_answer.txt");
  std::ostringstream answer;
  answer << file.rdbuf();
  return answer.str();
}

// Waits on the virtual clock, up to `ms`, until the reader has opened its external settings
// interface (its reader window appears a little before it opens the interface); false when it
// has not.
inline bool wait_for_external_settings(DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, API32_SHARE_NAME);
    HANDLE event = OpenEventW(EVENT_ALL_ACCESS, FALSE, API32_EVENT_NAME);
    bool open = false;
    if (mapping != nullptr && event != nullptr) {
      auto* block = static_cast<API32_SHARE*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(API32_SHARE)));
      open = block != nullptr && block->opened != 0 && block->reader_window != 0;
      if (block != nullptr) UnmapViewOfFile(block);
    }
    if (event != nullptr) CloseHandle(event);
    if (mapping != nullptr) CloseHandle(mapping);
    if (open) return true;
    Sleep(50);
  }
  return false;
}

inline std::string reader_command(int id) { return "9 " + std::to_string(id) + " 0 0"; }
inline std::string get_byte_setting(WORD field) { return "7 " + std::to_string(field) + " 1 0"; }
inline std::string set_byte_setting(WORD field, int value) {
  return "8 " + std::to_string(field) + " 1 " + std::to_string(value);
}

constexpr WORD FIELD_ECHO_TYPE = 1124;  // 0 characters, 1 words, 2 none, 3 both
constexpr WORD FIELD_VOICE_ON = 1906;

}  // namespace phone_test
