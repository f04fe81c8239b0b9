// Threads: start, suspension, exit codes, priorities, storage and the last error.
#include <host/thread_hooks.h>
#include <windows.h>

#include "kernel/internal/clock.h"
#include "kernel/internal/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr DWORD safety_limit_ms = 10000;
constexpr DWORD sentinel_error = 0xDEADBEEF;

DWORD return_parameter(LPVOID param) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(param)); }

DWORD exit_early(LPVOID) {
  ExitThread(42);
  return 1;  // never reached
}

DWORD set_flag(LPVOID param) {
  static_cast<std::atomic<bool>*>(param)->store(true);
  return 0;
}

DWORD wait_forever(LPVOID param) {
  WaitForSingleObject(static_cast<HANDLE>(param), INFINITE);
  return 5;
}

TEST(Threads, CreationsATestMakesFailStartNothing) {
  std::atomic<bool> started{false};
  host::fail_next_thread_creations(2);
  for (int i = 0; i < 2; ++i) {
    DWORD id = sentinel_error;
    SetLastError(sentinel_error);
    EXPECT_EQ(nullptr, CreateThread(nullptr, 0, set_flag, &started, 0, &id));
    EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
    EXPECT_EQ(sentinel_error, id);
  }
  HANDLE thread = CreateThread(nullptr, 0, set_flag, &started, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  CloseHandle(thread);
  EXPECT_TRUE(started.load());
}

TEST(Threads, ExitCodeIsStillActiveUntilTheThreadReturns) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, wait_forever, event, 0, &id);
  EXPECT_NE(0u, id);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), code);
  SetEvent(event);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(5u, code);
  CloseHandle(thread);
  CloseHandle(event);
}

TEST(Threads, ExitCodesComeFromReturnAndExitThread) {
  struct Case {
    LPTHREAD_START_ROUTINE routine;
    LPVOID parameter;
    DWORD expected;
  } cases[] = {{return_parameter, reinterpret_cast<LPVOID>(17), 17}, {exit_early, nullptr, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    HANDLE thread = CreateThread(nullptr, 0, c.routine, c.parameter, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(c.expected, code);
    CloseHandle(thread);
  }
}

TEST(Threads, SuspendedThreadStartsOnlyWhenResumed) {
  std::atomic<bool> ran{false};
  HANDLE thread = CreateThread(nullptr, 0, set_flag, &ran, CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(thread, 50));
  EXPECT_FALSE(ran.load());
  EXPECT_EQ(1u, ResumeThread(thread));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  EXPECT_TRUE(ran.load());
  EXPECT_EQ(0u, ResumeThread(thread));
  CloseHandle(thread);
}

TEST(Threads, TerminatedThreadIsSignalledWithItsCodeAndLeavesItsWait) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, wait_forever, event, 0, nullptr);
  Sleep(20);
  EXPECT_TRUE(TerminateThread(thread, 99));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0));
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(99u, code);
  CloseHandle(thread);
  CloseHandle(event);
}

TEST(Threads, PrioritiesUseTheDevicesNumbering) {
  HANDLE self = GetCurrentThread();
  int original = GetThreadPriority(self);
  EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(THREAD_PRIORITY_HIGHEST, GetThreadPriority(self));
  EXPECT_EQ(249, CeGetThreadPriority(self));
  SetLastError(sentinel_error);
  EXPECT_FALSE(SetThreadPriority(self, 8));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  SetThreadPriority(self, original);
}

DWORD wait_for_event(LPVOID param) {
  return WaitForSingleObject(static_cast<HANDLE>(param), safety_limit_ms);
}

TEST(Threads, APriorityIsSetThroughAnotherThreadsHandleAndRefusedOnWhatIsNoThread) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE other = CreateThread(nullptr, 0, wait_for_event, go, 0, nullptr);
  int own = CeGetThreadPriority(GetCurrentThread());
  EXPECT_TRUE(CeSetThreadPriority(other, 100));
  EXPECT_EQ(100, CeGetThreadPriority(other));
  EXPECT_EQ(own, CeGetThreadPriority(GetCurrentThread()));
  HANDLE closed = CreateThread(nullptr, 0, return_parameter, nullptr, 0, nullptr);
  WaitForSingleObject(closed, safety_limit_ms);
  CloseHandle(closed);
  struct Case {
    const char* name;
    HANDLE handle;
  } cases[] = {{"an event", go},
               {"a closed thread", closed},
               {"the current process", GetCurrentProcess()},
               {"null", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(sentinel_error);
    EXPECT_FALSE(CeSetThreadPriority(c.handle, 100));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    SetLastError(sentinel_error);
    EXPECT_EQ(THREAD_PRIORITY_ERROR_RETURN, CeGetThreadPriority(c.handle));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  }
  SetEvent(go);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other, safety_limit_ms));
  CloseHandle(other);
  CloseHandle(go);
}

DWORD report_own_id(LPVOID) { return GetCurrentThreadId(); }

TEST(Threads, ANewThreadKnowsItsIdFromItsFirstCall) {
  for (int i = 0; i < 3; ++i) {
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, report_own_id, nullptr, 0, &id);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
    DWORD reported = 0;
    GetExitCodeThread(thread, &reported);
    EXPECT_EQ(id, reported);
    EXPECT_NE(GetCurrentThreadId(), reported);
    CloseHandle(thread);
  }
}

DWORD check_tls_and_error(LPVOID param) {
  DWORD slot = *static_cast<DWORD*>(param);
  // A new thread sees its own empty slot and its own last error.
  if (TlsGetValue(slot) != nullptr) return 1;
  SetLastError(1234);
  TlsSetValue(slot, reinterpret_cast<LPVOID>(0x55));
  return TlsGetValue(slot) == reinterpret_cast<LPVOID>(0x55) ? 0 : 2;
}

TEST(Threads, StorageSlotsAndLastErrorArePerThread) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(static_cast<DWORD>(TLS_OUT_OF_INDEXES), slot);
  TlsSetValue(slot, reinterpret_cast<LPVOID>(0x11));
  SetLastError(77);
  HANDLE thread = CreateThread(nullptr, 0, check_tls_and_error, &slot, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  DWORD code = 9;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(0u, code);
  EXPECT_EQ(77u, GetLastError());
  EXPECT_EQ(reinterpret_cast<LPVOID>(0x11), TlsGetValue(slot));
  EXPECT_TRUE(TlsFree(slot));
  SetLastError(sentinel_error);
  EXPECT_FALSE(TlsFree(slot));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  CloseHandle(thread);
}

TEST(Threads, AStorageSlotAllocatedAgainStartsEmptyInEveryThread) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(static_cast<DWORD>(TLS_OUT_OF_INDEXES), slot);
  TlsSetValue(slot, reinterpret_cast<LPVOID>(0x11));
  ASSERT_TRUE(TlsFree(slot));
  ASSERT_EQ(slot, TlsAlloc());  // the lowest free slot again
  EXPECT_EQ(nullptr, TlsGetValue(slot));
  TlsFree(slot);
}

TEST(Threads, CurrentThreadIdsDifferAndPseudoHandlesWork) {
  DWORD other_id = 0;
  HANDLE thread = CreateThread(nullptr, 0, return_parameter, nullptr, 0, &other_id);
  EXPECT_NE(GetCurrentThreadId(), other_id);
  WaitForSingleObject(thread, safety_limit_ms);
  CloseHandle(thread);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(GetCurrentThread(), 0));
  EXPECT_NE(0u, GetCurrentProcessId());
}

// What the thread's own record, released at the very end of its Linux thread, ran into.
struct ReleaseWitness {
  HANDLE go = nullptr;
  std::atomic<bool> done{false};
  DWORD sleeper_id = 0;
  DWORD wait_result = 0;
  DWORD wait_error = 0;
};

// Gives the thread's record a part whose release sleeps and waits, as a program's replaced
// global allocator does when its lock is taken.
DWORD record_with_sleeping_release(LPVOID param) {
  auto* witness = static_cast<ReleaseWitness*>(param);
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  host::Thread::current().window_state = std::shared_ptr<void>(witness, [event](void* p) {
    auto* seen = static_cast<ReleaseWitness*>(p);
    Sleep(1);
    seen->sleeper_id = GetCurrentThreadId();
    SetLastError(0);
    seen->wait_result = WaitForSingleObject(event, 0);
    seen->wait_error = GetLastError();
    CloseHandle(event);
    seen->done.store(true);
  });
  WaitForSingleObject(witness->go, INFINITE);
  return 0;
}

// Its handle closed first, the thread's own end drops the record's last hold, after the
// thread was signalled: on both clocks, since a sleep on the virtual one would wait for
// every other thread.
TEST(Threads, AThreadThatSleepsWhileItsRecordIsReleasedEndsCleanly) {
  for (bool virtual_clock : {false, true}) {
    host::clock::use_virtual(virtual_clock);
    ReleaseWitness witness;
    witness.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, record_with_sleeping_release, &witness, 0, &id);
    ASSERT_NE(nullptr, thread);
    CloseHandle(thread);
    SetEvent(witness.go);
    for (int poll = 0; poll < 10000 && !witness.done.load(); ++poll)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host::clock::use_virtual(false);
    CloseHandle(witness.go);
    ASSERT_TRUE(witness.done.load());
    EXPECT_NE(id, witness.sleeper_id);  // no longer the simulated thread it was
    EXPECT_NE(GetCurrentThreadId(), witness.sleeper_id);
    EXPECT_EQ(static_cast<DWORD>(WAIT_FAILED), witness.wait_result);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), witness.wait_error);
  }
}

// The kernel's own allocations under its lock reach a program's replaced global allocator,
// whose lock sleeps while another thread holds it: that sleep returns without taking the
// kernel lock again, and a wait on an object from there fails instead of blocking the kernel.
// The test runs on the program's main thread, whose record does not live in its thread-local
// slot: a lost slot changes neither its id nor what it owns.
TEST(Threads, TheMainThreadKeepsItsIdentityWhenItsThreadLocalRecordIsLost) {
  const DWORD before = GetCurrentThreadId();
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  ASSERT_NE(nullptr, mutex);
  host::forget_thread_local_record();
  EXPECT_EQ(before, GetCurrentThreadId());
  EXPECT_TRUE(ReleaseMutex(mutex)) << "the mutex is still the main thread's";
  CloseHandle(mutex);
}

TEST(Threads, ASleepFromInsideTheKernelDoesNotTakeItsLockAgain) {
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  for (bool virtual_clock : {false, true}) {
    host::clock::use_virtual(virtual_clock);
    DWORD waited = 0;
    DWORD error = 0;
    {
      host::KernelGuard guard(host::kernel_lock());
      Sleep(1);  // returns: the lock is not taken again
      waited = WaitForSingleObject(event, 0);
      error = GetLastError();
    }
    host::clock::use_virtual(false);
    EXPECT_EQ(static_cast<DWORD>(WAIT_FAILED), waited);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), error);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(event, 0));  // lock given back
  }
  CloseHandle(event);
}

}  // namespace
