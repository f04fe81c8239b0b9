// The call trace and the handle table that tests read: what is recorded, by whom, in order,
// and what a process left open.
#include <host/call_trace.h>
#include <host/handle_table.h>
#include <windows.h>

#include "kernel/internal/thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr DWORD safety_limit_ms = 10000;

std::vector<std::string> calls_with_arguments(const std::vector<host::CallTraceEntry>& trace) {
  std::vector<std::string> result;
  for (const auto& entry : trace) result.push_back(entry.call + "(" + entry.arguments + ")");
  return result;
}

TEST(CallTrace, RecordsNothingWhileOff) {
  host::set_call_trace(false);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32,
                                     u"TraceOffMapping");
  ASSERT_NE(mapping, nullptr);
  CloseHandle(mapping);
  EXPECT_TRUE(host::take_call_trace().empty());
  EXPECT_FALSE(host::call_trace_on());
}

TEST(CallTrace, RecordsTheMarkingCallsInOrderWithTheirArgumentsAndCaller) {
  host::set_call_trace(true);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32,
                                      u"TraceOnMapping");
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nothing\\Here", 0, KEY_READ, &key);
  FindWindowW(u"NoSuchClass", nullptr);
  RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Nothing\\Here");
  auto trace = host::take_call_trace();
  host::set_call_trace(false);
  CloseHandle(mapping);

  // A thread of an earlier test may still be ending meanwhile (its ExitThread is traced too):
  // the calls of this thread are the ones to read.
  std::vector<host::CallTraceEntry> own;
  for (const auto& entry : trace)
    if (entry.thread_id == GetCurrentThreadId()) own.push_back(entry);
  const std::vector<std::string> expected = {
      "CreateFileMappingW(TraceOnMapping 32)", "RegOpenKeyExW(Software\\Nothing\\Here)",
      "FindWindowW(NoSuchClass)", "RegDeleteKeyW(Software\\Nothing\\Here)"};
  EXPECT_EQ(calls_with_arguments(own), expected);
  for (const auto& entry : own) EXPECT_EQ(entry.process_id, GetCurrentProcessId()) << host::describe(entry);
}

DWORD post_private_message_and_end(LPVOID) {
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 11, 7, 9);
  PostThreadMessageW(GetCurrentThreadId(), WM_TIMER, 0, 0);  // not one of the traced messages
  return 3;
}

TEST(CallTrace, NamesTheThreadOfEachEntryAndItsEnd) {
  host::set_call_trace(true);
  DWORD thread_id = 0;
  HANDLE thread = CreateThread(nullptr, 0, post_private_message_and_end, nullptr, 0, &thread_id);
  ASSERT_EQ(WaitForSingleObject(thread, safety_limit_ms), WAIT_OBJECT_0);
  CloseHandle(thread);
  auto trace = host::take_call_trace();
  host::set_call_trace(false);

  std::vector<std::string> of_thread;
  for (const auto& entry : trace)
    if (entry.thread_id == thread_id) of_thread.push_back(entry.call + "(" + entry.arguments + ")");
  const std::vector<std::string> expected = {"PostThreadMessageW( 1035 0x7 0x9)", "ExitThread(3)"};
  EXPECT_EQ(of_thread, expected);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front().call, "CreateThread");
}

bool holds(const std::vector<host::OpenHandle>& handles, HANDLE handle) {
  return std::any_of(handles.begin(), handles.end(),
                     [&](const host::OpenHandle& open) { return open.handle == handle; });
}

TEST(HandleTable, ListsTheOpenHandlesOfTheProcessWithKindAndNameUntilClosed) {
  DWORD self = GetCurrentProcessId();
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"HandleTableEvent");
  HANDLE unnamed = CreateMutexW(nullptr, FALSE, nullptr);
  auto handles = host::open_handles_of(self);
  auto found = std::find_if(handles.begin(), handles.end(),
                            [&](const host::OpenHandle& open) { return open.handle == event; });
  ASSERT_NE(found, handles.end());
  EXPECT_EQ(found->kind, "event");
  EXPECT_EQ(found->name, u"HandleTableEvent");
  EXPECT_EQ(host::describe(*found).rfind("event 'HandleTableEvent' (0x", 0), 0u);
  EXPECT_TRUE(holds(handles, unnamed));

  auto named = host::named_objects_of(self);
  EXPECT_TRUE(holds(named, event));
  EXPECT_FALSE(holds(named, unnamed));
  auto names = host::named_objects();
  EXPECT_NE(std::find(names.begin(), names.end(), u"HandleTableEvent"), names.end());

  CloseHandle(event);
  CloseHandle(unnamed);
  handles = host::open_handles_of(self);
  EXPECT_FALSE(holds(handles, event));
  EXPECT_FALSE(holds(handles, unnamed));
  names = host::named_objects();
  EXPECT_EQ(std::find(names.begin(), names.end(), u"HandleTableEvent"), names.end());
}

TEST(HandleTable, KeepsAHandleLeftOpenByAnEndedProcessUnderThatProcess) {
  HANDLE left_open = nullptr;
  host::ProcessRef process = host::start_builtin_process(u"\\Windows\\leaky.exe", [&]() -> DWORD {
    left_open = CreateSemaphoreW(nullptr, 0, 1, u"LeftOpenSemaphore");
    return 0;
  });
  // A handle to the process object itself: opened by its id, a process that already ended
  // would no longer be found.
  HANDLE waitable = host::handle_insert(process);
  ASSERT_EQ(WaitForSingleObject(waitable, safety_limit_ms), WAIT_OBJECT_0);
  CloseHandle(waitable);

  auto handles = host::open_handles_of(process->id);
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_EQ(handles[0].handle, left_open);
  EXPECT_EQ(handles[0].kind, "semaphore");
  EXPECT_FALSE(holds(host::open_handles_of(GetCurrentProcessId()), left_open));
  CloseHandle(left_open);
  EXPECT_TRUE(host::open_handles_of(process->id).empty());
}

}  // namespace
