#include <gtest/gtest.h>

#include "device_environment.h"
#include "thread_wrapper.h"

namespace {

constexpr DWORD safety_limit_ms = 10000;

struct Report {
  DWORD thread_id = 0;
  LPVOID parameter = nullptr;
};

DWORD report_and_end(LPVOID parameter) {
  Report* report = static_cast<Report*>(parameter);
  report->thread_id = GetCurrentThreadId();
  report->parameter = parameter;
  return 42;
}

TEST(ThreadWrapper, StartsTheThreadAtOnceNamesItAndReportsItsExit) {
  Report report;
  DWORD thread_id = 0;
  HANDLE thread = create_thread(report_and_end, &thread_id, &report);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, safety_limit_ms), WAIT_OBJECT_0);
  EXPECT_NE(thread_id, 0u);
  EXPECT_NE(thread_id, GetCurrentThreadId());
  EXPECT_EQ(report.thread_id, thread_id);
  EXPECT_EQ(report.parameter, &report);
  DWORD exit_code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &exit_code));
  EXPECT_EQ(exit_code, 42u);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadWrapper, WithoutAStartRoutineNoThreadIsMade) {
  DWORD thread_id = 7;
  SetLastError(common_test::sentinel_error);
  EXPECT_EQ(create_thread(nullptr, &thread_id, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(thread_id, 7u);
}

}  // namespace
