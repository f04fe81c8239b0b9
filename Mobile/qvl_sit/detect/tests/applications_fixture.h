// A device root with the agents' target program, programs started in simulated processes of
// their own, and the application list made and cleaned up around each test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "applications.h"
#include "testing/device_root_fixture.h"

class ApplicationsFixture : public ::testing::Test {
 protected:
  static constexpr DWORD safety_limit_ms = 20000;

  void SetUp() override {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("applications");
    ASSERT_TRUE(root_->install("agent_target.exe"));
    ASSERT_TRUE(root_->install("agent_target.exe", "Program Files/Other"));
  }

  void TearDown() override {
    process_cleanup();
    set_process_lock_thread(0);
    for (PROCESS_INFORMATION& started : started_) end_program(started);
    started_.clear();
    root_.reset();
  }

  // Starts the target program with a command line; its process id.
  DWORD start(const char16_t* path, const char16_t* command_line) {
    PROCESS_INFORMATION started{};
    std::u16string line(command_line);
    EXPECT_TRUE(CreateProcessW(path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started));
    started_.push_back(started);
    return started.dwProcessId;
  }

  void end(DWORD process_id) {
    for (PROCESS_INFORMATION& started : started_)
      if (started.dwProcessId == process_id) end_program(started);
  }

  static void end_program(PROCESS_INFORMATION& started) {
    if (started.hProcess == nullptr) return;
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, safety_limit_ms);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    started = {};
  }

  static Applic* find_by_path(const char* path) {
    for (Applic* application = first_application(); application != nullptr; application = application->next_applic())
      if (std::string(application->module_path) == path) return application;
    return nullptr;
  }

  static int entry_count(const Applic* application) {
    int count = 0;
    for (ApplicProcess* entry = application->first_process(); entry != nullptr; entry = entry->next_entry()) ++count;
    return count;
  }

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
  std::vector<PROCESS_INFORMATION> started_;
};

constexpr char target_path[] = "\\windows\\agent_target.exe";
