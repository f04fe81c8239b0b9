// The detection lock between the detection side and the reader's side, with the reader's
// thread priorities while it waits and once it holds the lock; and the detection thread's own
// start and end.
#include <gtest/gtest.h>

#include <atomic>

#include "detection_lock.h"
#include "detection_thread.h"
#include "kernel/internal/clock.h"
#include "library_startup.h"
#include "lock_reader_side.h"
#include "situation.h"

namespace {

DWORD WINAPI stray_unlock(void*) {
  detect_unlock();
  return 0;
}

class DetectionLock : public ::testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    ASSERT_EQ(0, open_detect_lock(GetCurrentThreadId()));
  }
  void TearDown() override {
    close_detect_lock();
    ReaderThreadHandle = nullptr;
    host::clock::use_virtual(false);
  }
};

TEST_F(DetectionLock, TheReaderWaitsAtNormalPriorityAndHoldsAtHighest) {
  ReaderSide side;
  side.lock = detect_lock;
  side.unlock = detect_unlock;
  detect_lock();
  detect_lock();
  EXPECT_EQ(2u, detect_lock_detection_count());
  HANDLE reader = CreateThread(nullptr, 0, reader_takes_lock, &side, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(nullptr, reader);
  ReaderThreadHandle = reader;
  SetThreadPriority(reader, THREAD_PRIORITY_HIGHEST);
  ResumeThread(reader);
  Sleep(50);
  EXPECT_EQ(0, side.holds.load());
  EXPECT_EQ(THREAD_PRIORITY_NORMAL, GetThreadPriority(reader));

  // A thread that holds nothing cannot free the lock for the reader.
  HANDLE stray = CreateThread(nullptr, 0, stray_unlock, nullptr, 0, nullptr);
  WaitForSingleObject(stray, 1000);
  CloseHandle(stray);
  detect_unlock();
  Sleep(50);
  EXPECT_EQ(0, side.holds.load()) << "one of the two holds is left";

  detect_unlock();
  ASSERT_TRUE(wait_until(side.holds, 1));
  EXPECT_EQ(THREAD_PRIORITY_HIGHEST, GetThreadPriority(reader));
  EXPECT_EQ(2u, detect_lock_other_count());
  side.release = true;
  ASSERT_TRUE(wait_until(side.holds, 2));
  EXPECT_EQ(0u, detect_lock_other_count());
  // The detection side takes the free lock at once.
  detect_lock();
  EXPECT_EQ(1u, detect_lock_detection_count());
  detect_unlock();
  WaitForSingleObject(reader, 1000);
  CloseHandle(reader);
}

// Both sides take and give back the lock many times over: a side that finds it free takes it
// at once, one that finds the other holding it waits for the hand-over; never both inside.
struct Contest {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::atomic<int> rounds_done{0};
};

void take_turns(Contest& contest, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    detect_lock();
    if (contest.inside.fetch_add(1) != 0) contest.overlapped = true;
    if (round % 3 == 0) Sleep(0);
    contest.inside.fetch_sub(1);
    detect_unlock();
    contest.rounds_done.fetch_add(1);
  }
}

DWORD WINAPI other_side_takes_turns(void* parameter) {
  take_turns(*static_cast<Contest*>(parameter), 300);
  return 0;
}

TEST_F(DetectionLock, TheTwoSidesNeverHoldItTogether) {
  Contest contest;
  HANDLE other = CreateThread(nullptr, 0, other_side_takes_turns, &contest, 0, nullptr);
  ASSERT_NE(nullptr, other);
  take_turns(contest, 300);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other, 10000));
  CloseHandle(other);
  EXPECT_FALSE(contest.overlapped.load());
  EXPECT_EQ(600, contest.rounds_done.load());
  EXPECT_EQ(0u, detect_lock_detection_count());
  EXPECT_EQ(0u, detect_lock_other_count());
  // Free again: the detection side takes it at once.
  detect_lock();
  EXPECT_EQ(1u, detect_lock_detection_count());
  detect_unlock();
}

// A thread of the reader's side that holds the lock while a second one joins the hold: the
// two let go in either order, and the lock is free again for the detection (it once stayed held
// for good when the thread that joined let go first or last, and the detection never ran again).
struct SharedSideThread {
  HANDLE took = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE let_go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
  ~SharedSideThread() {
    CloseHandle(took);
    CloseHandle(let_go);
    if (thread != nullptr) CloseHandle(thread);
  }
};

DWORD WINAPI hold_until_told(void* parameter) {
  auto* side = static_cast<SharedSideThread*>(parameter);
  detect_lock();
  SetEvent(side->took);
  WaitForSingleObject(side->let_go, INFINITE);
  detect_unlock();
  return 0;
}

void start_holding(SharedSideThread& side) {
  side.thread = CreateThread(nullptr, 0, hold_until_told, &side, 0, nullptr);
  ASSERT_NE(nullptr, side.thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(side.took, 5000)) << "the shared side is taken at once";
}

void let_go(SharedSideThread& side) {
  SetEvent(side.let_go);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(side.thread, 5000));
}

TEST_F(DetectionLock, TwoThreadsOfTheReadersSideLetGoInEitherOrder) {
  for (bool first_lets_go_first : {true, false}) {
    SCOPED_TRACE(first_lets_go_first ? "the first holder lets go first" : "the joining thread lets go first");
    SharedSideThread first, joining;
    ASSERT_NO_FATAL_FAILURE(start_holding(first));
    ASSERT_NO_FATAL_FAILURE(start_holding(joining));
    EXPECT_EQ(2u, detect_lock_other_count());
    ASSERT_NO_FATAL_FAILURE(let_go(first_lets_go_first ? first : joining));
    EXPECT_EQ(1u, detect_lock_other_count()) << "the other thread still holds it";
    ASSERT_NO_FATAL_FAILURE(let_go(first_lets_go_first ? joining : first));
    ASSERT_EQ(0u, detect_lock_other_count()) << "both let go: the lock is free";
    detect_lock();  // the detection side takes it at once
    EXPECT_EQ(1u, detect_lock_detection_count());
    detect_unlock();
  }
}

TEST_F(DetectionLock, AnUnbalancedUnlockOfTheDetectionSideChangesNothing) {
  detect_unlock();
  EXPECT_EQ(0u, detect_lock_detection_count());
  detect_lock();
  EXPECT_EQ(1u, detect_lock_detection_count());
  detect_unlock();
  EXPECT_EQ(0u, detect_lock_detection_count());
}

TEST(DetectionThread, StartsItsWindowAndEndsOnASentEndSession) {
  host::clock::use_virtual(true);
  // No graphics process here: the start ends at the interceptor's link, its thread running.
  ASSERT_EQ(211, osm_startup(nullptr, nullptr, nullptr, 0, 0, 0));
  HWND window = ReceiveWnd;
  ASSERT_NE(nullptr, window);
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  EXPECT_EQ(std::u16string(DETECTION_WINDOW_CLASS), std::u16string(name));
  EXPECT_EQ(static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX),
            GetWindowLongW(window, GWL_STYLE) & 0x00C90000);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(1, SendMessageW(window, WM_QUERYENDSESSION, 0, 0));
  SendMessageW(window, WM_ENDSESSION, 1, 0);
  for (int i = 0; i < 200 && IsWindow(window); ++i) Sleep(5);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(nullptr, ReceiveWnd);
  EXPECT_EQ(0u, detection_thread_id());
  // The session ended: the reader sets end_session, and the stop wakes no windows.
  end_session = 1;
  osm_shutdown();
  end_session = 0;
  detect_close();
  host::clock::use_virtual(false);
}

}  // namespace
