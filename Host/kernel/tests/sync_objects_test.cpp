// Events, semaphores, mutexes and waits as the system relies on them.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

constexpr DWORD safety_limit_ms = 10000;
constexpr DWORD sentinel_error = 0xDEADBEEF;

struct WaiterArgs {
  HANDLE object;
  std::atomic<int>* woken;
};

DWORD wait_and_count(LPVOID param) {
  auto* args = static_cast<WaiterArgs*>(param);
  if (WaitForSingleObject(args->object, safety_limit_ms) == WAIT_OBJECT_0) ++*args->woken;
  return 0;
}

// Starts `count` threads that each wait once on `object`, and lets them reach their wait.
std::vector<HANDLE> start_waiters(WaiterArgs& args, int count) {
  std::vector<HANDLE> threads;
  for (int i = 0; i < count; ++i)
    threads.push_back(CreateThread(nullptr, 0, wait_and_count, &args, 0, nullptr));
  Sleep(50);
  return threads;
}

void join_all(std::vector<HANDLE>& threads) {
  for (HANDLE thread : threads) {
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms * 2));
    CloseHandle(thread);
  }
}

TEST(Events, AutoResetEventWakesExactlyOneWaiterPerSignal) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0};
  WaiterArgs args{event, &woken};
  auto threads = start_waiters(args, 3);
  for (int expected = 1; expected <= 3; ++expected) {
    SetEvent(event);
    for (int tries = 0; woken.load() < expected && tries < 1000; ++tries) Sleep(5);
    Sleep(20);  // a second waiter must not slip through on the same signal
    EXPECT_EQ(expected, woken.load());
  }
  join_all(threads);
  EXPECT_EQ(3, woken.load());
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
  CloseHandle(event);
}

TEST(Events, ManualResetEventWakesAllWaitersAndStaysSignalled) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  WaiterArgs args{event, &woken};
  auto threads = start_waiters(args, 3);
  SetEvent(event);
  join_all(threads);
  EXPECT_EQ(3, woken.load());
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
  ResetEvent(event);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
  CloseHandle(event);
}

TEST(Events, PulseWakesCurrentWaitersButNotALaterOne) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  WaiterArgs args{event, &woken};
  auto threads = start_waiters(args, 2);
  PulseEvent(event);
  join_all(threads);
  EXPECT_EQ(2, woken.load());
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
  CloseHandle(event);
}

TEST(Events, PulseOfAutoResetEventWakesOneWaiter) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0};
  WaiterArgs args{event, &woken};
  auto threads = start_waiters(args, 2);
  PulseEvent(event);
  Sleep(50);
  EXPECT_EQ(1, woken.load());
  SetEvent(event);
  join_all(threads);
  CloseHandle(event);
}

TEST(Events, SettingOrResettingWhatIsNoEventFailsWithAnInvalidHandleAndChangesNothing) {
  HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(closed);
  struct Case {
    const char* name;
    HANDLE handle;
  } cases[] = {{"a semaphore", semaphore},
               {"a closed event", closed},
               {"the current thread", GetCurrentThread()},
               {"the current process", GetCurrentProcess()},
               {"null", nullptr}};
  using Change = BOOL(WINAPI*)(HANDLE);
  for (Change change : {Change{SetEvent}, Change{ResetEvent}, Change{PulseEvent}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SetLastError(sentinel_error);
      EXPECT_FALSE(change(c.handle));
      EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    }
  }
  // The semaphore kept its one count: taken once, then no more.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(semaphore, 0));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(semaphore, 0));
  CloseHandle(semaphore);
}

TEST(Events, SetAndResetChangeTheEventBehindTheirHandle) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(other, 0));
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
  CloseHandle(other);
  CloseHandle(event);
}

// The table answers the handles it was asked for lately without a search: a handle closed
// right after its use names nothing, and the handles around it still name their objects.
TEST(Handles, AHandleClosedRightAfterItsUseNamesNothingAndItsNeighboursStay) {
  HANDLE before = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE doomed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE after = CreateSemaphoreW(nullptr, 0, 2, nullptr);
  EXPECT_TRUE(SetEvent(before));
  EXPECT_TRUE(SetEvent(doomed));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(doomed, 0));
  EXPECT_TRUE(ReleaseSemaphore(after, 1, nullptr));
  EXPECT_TRUE(CloseHandle(doomed));
  SetLastError(sentinel_error);
  EXPECT_FALSE(SetEvent(doomed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(doomed, 0));
  EXPECT_FALSE(CloseHandle(doomed));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(before, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(after, 0));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(after, 0));
  CloseHandle(before);
  CloseHandle(after);
}

TEST(NamedObjects, SemaphoreCreatedTwiceSharesItsCountAndReportsAlreadyExists) {
  SetLastError(sentinel_error);
  HANDLE first = CreateSemaphoreW(nullptr, 1, 5, u"TestSharedSemaphore");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());

  SetLastError(sentinel_error);
  HANDLE second = CreateSemaphoreW(nullptr, 4, 9, u"TestSharedSemaphore");
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());

  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(second, 0));  // the first's single count
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(first, 0));
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(first, 2, &previous));
  EXPECT_EQ(0, previous);
  EXPECT_TRUE(ReleaseSemaphore(second, 1, &previous));
  EXPECT_EQ(2, previous);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(NamedObjects, NameOfAnotherKindIsRefusedAndMissingNameCannotBeOpened) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, u"TestNameTakenByEvent");
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, CreateSemaphoreW(nullptr, 0, 1, u"TestNameTakenByEvent"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, OpenEventW(EVENT_ALL_ACCESS, FALSE, u"TestNoSuchEvent"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"TestNameTakenByEvent");
  ASSERT_NE(nullptr, opened);
  SetEvent(opened);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
  CloseHandle(opened);
  CloseHandle(event);
}

TEST(NamedObjects, NameIsFreedWhenTheLastHandleCloses) {
  HANDLE first = CreateEventW(nullptr, TRUE, TRUE, u"TestShortLivedEvent");
  CloseHandle(first);
  SetLastError(sentinel_error);
  HANDLE second = CreateEventW(nullptr, TRUE, FALSE, u"TestShortLivedEvent");
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(second, 0));
  CloseHandle(second);
}

TEST(Semaphores, ReleaseAboveTheMaximumFailsAndKeepsTheCount) {
  HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 2, nullptr);
  SetLastError(sentinel_error);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_TOO_MANY_POSTS), GetLastError());
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(1, previous);
  CloseHandle(semaphore);
}

TEST(Semaphores, InvalidCountsAreRejected) {
  struct Case {
    LONG initial, maximum;
  } cases[] = {{-1, 1}, {2, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.initial << "/" << c.maximum);
    SetLastError(sentinel_error);
    EXPECT_EQ(nullptr, CreateSemaphoreW(nullptr, c.initial, c.maximum, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  }
}

TEST(Semaphores, ReleaseOfWhatIsNoSemaphoreFailsWithAnInvalidHandle) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE closed = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  CloseHandle(closed);
  struct Case {
    const char* name;
    HANDLE handle;
  } cases[] = {{"an event", event},
               {"a closed semaphore", closed},
               {"the current thread", GetCurrentThread()},
               {"the current process", GetCurrentProcess()},
               {"null", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(sentinel_error);
    LONG previous = -5;
    EXPECT_FALSE(ReleaseSemaphore(c.handle, 1, &previous));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    EXPECT_EQ(-5, previous);
  }
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 0));
  CloseHandle(event);
}

DWORD take_semaphore(LPVOID param) {
  return WaitForSingleObject(static_cast<HANDLE>(param), safety_limit_ms);
}

TEST(Semaphores, ReleaseLetsABlockedWaiterThroughAndCountsDown) {
  HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, take_semaphore, semaphore, 0, nullptr);
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  DWORD code = 0xFF;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(WAIT_OBJECT_0, code);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(semaphore, 0));
  CloseHandle(thread);
  CloseHandle(semaphore);
}

DWORD take_mutex_and_end(LPVOID param) {
  WaitForSingleObject(static_cast<HANDLE>(param), 0);
  return 7;
}

TEST(Mutexes, OwnerMayReenterAndOthersWaitUntilFullyReleased) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0));  // recursion
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  SetLastError(sentinel_error);
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_OWNER), GetLastError());
  CloseHandle(mutex);
}

TEST(Mutexes, MutexOfAThreadThatEndedIsAbandoned) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, take_mutex_and_end, mutex, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  EXPECT_EQ(static_cast<DWORD>(WAIT_ABANDONED), WaitForSingleObject(mutex, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex, 0));  // now owned normally
  ReleaseMutex(mutex);
  ReleaseMutex(mutex);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(7u, code);
  CloseHandle(thread);
  CloseHandle(mutex);
}

TEST(Waits, WaitForAllReturnsOnlyWhenEveryObjectIsSignalled) {
  HANDLE events[3];
  for (HANDLE& e : events) e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetEvent(events[0]);
  SetEvent(events[2]);
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForMultipleObjects(3, events, TRUE, 0));
  // A failed wait-all takes nothing: the auto-reset events stay signalled.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(events[0], 0));
  SetEvent(events[0]);
  SetEvent(events[1]);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(3, events, TRUE, 0));
  for (HANDLE e : events) EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(e, 0));
  for (HANDLE e : events) CloseHandle(e);
}

TEST(Waits, WaitForAnyReportsTheLowestSignalledIndex) {
  HANDLE events[3];
  for (HANDLE& e : events) e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetEvent(events[2]);
  SetEvent(events[1]);
  EXPECT_EQ(WAIT_OBJECT_0 + 1, WaitForMultipleObjects(3, events, FALSE, 0));
  for (HANDLE e : events) CloseHandle(e);
}

struct AnyWait {
  const HANDLE* handles;
  DWORD count;
  DWORD result;
};

DWORD wait_for_any(LPVOID param) {
  auto* wait = static_cast<AnyWait*>(param);
  wait->result = WaitForMultipleObjects(wait->count, wait->handles, FALSE, safety_limit_ms);
  return 0;
}

// A wait ended by a signal or by its time-out leaves no waiter on any of its objects: a later
// signal of the objects is kept for the next wait (a stale waiter would take it, or be a block
// of a stack that is gone). One object named twice is waited on as one.
TEST(Waits, AWaitEndedBySignalOrTimeOutLeavesNoWaiterBehind) {
  HANDLE first = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE second = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE handles[] = {second, first, first};
  AnyWait wait{handles, 3, WAIT_FAILED};
  HANDLE thread = CreateThread(nullptr, 0, wait_for_any, &wait, 0, nullptr);
  Sleep(50);
  SetEvent(first);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  EXPECT_EQ(WAIT_OBJECT_0 + 1, wait.result);
  for (HANDLE event : {second, first}) {
    SetEvent(event);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
  }
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForMultipleObjects(3, handles, FALSE, 20));
  for (HANDLE event : {second, first}) {
    SetEvent(event);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
  }
  CloseHandle(thread);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(Waits, BadHandlesAndCountsFail) {
  HANDLE bogus = reinterpret_cast<HANDLE>(0x7777770);
  SetLastError(sentinel_error);
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(bogus, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  // A bad handle after good ones fails the whole wait and takes nothing.
  HANDLE signalled = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE with_bogus[] = {signalled, bogus};
  SetLastError(sentinel_error);
  EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(2, with_bogus, FALSE, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(signalled, 0));
  CloseHandle(signalled);
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE twice[] = {event, event};
  SetLastError(sentinel_error);
  EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(2, twice, TRUE, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(0, twice, FALSE, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  CloseHandle(event);
  SetLastError(sentinel_error);
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(Interlocked, OperationsReturnThePlatformsValues) {
  LONG value = 5;
  EXPECT_EQ(6, InterlockedIncrement(&value));
  EXPECT_EQ(5, InterlockedDecrement(&value));
  EXPECT_EQ(5, InterlockedExchange(&value, 9));
  EXPECT_EQ(9, InterlockedExchangeAdd(&value, 3));
  EXPECT_EQ(12, InterlockedCompareExchange(&value, 1, 99));  // no match: unchanged
  EXPECT_EQ(12, value);
  EXPECT_EQ(12, InterlockedCompareExchange(&value, 1, 12));
  EXPECT_EQ(1, value);
}

struct CounterArgs {
  CRITICAL_SECTION* section;
  int* counter;
};

DWORD add_under_section(LPVOID param) {
  auto* args = static_cast<CounterArgs*>(param);
  for (int i = 0; i < 2000; ++i) {
    EnterCriticalSection(args->section);
    EnterCriticalSection(args->section);  // recursive entry
    int seen = *args->counter;
    *args->counter = seen + 1;
    LeaveCriticalSection(args->section);
    LeaveCriticalSection(args->section);
  }
  return 0;
}

TEST(CriticalSections, KeepCountsConsistentAcrossThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  int counter = 0;
  CounterArgs args{&section, &counter};
  HANDLE threads[4];
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, add_under_section, &args, 0, nullptr);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(4, threads, TRUE, safety_limit_ms * 3));
  EXPECT_EQ(8000, counter);
  for (HANDLE t : threads) CloseHandle(t);
  DeleteCriticalSection(&section);
}

}  // namespace
