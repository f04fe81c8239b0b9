// Message queues: order of sent and posted messages, sends across threads, quit, timers,
// paint messages and message waits.
#include "gwes_test_support.h"
#include "message_recorder.h"

#include "kernel/internal/clock.h"

#include <host/message_observer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace gwes_test;

namespace {

MessageRecorder* recorder = nullptr;
thread_local bool dispatching_here = false;

LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (recorder) recorder->add({hwnd, message, dispatching_here, wParam, lParam});
  if (message == WM_USER + 50) return SendMessageW(reinterpret_cast<HWND>(lParam), WM_USER + 51, 0, 0) + 1;
  if (message == WM_USER + 51) return 41;
  if (message == WM_USER + 60) {
    ReplyMessage(42);
    return 0;
  }
  if (message == WM_USER + 61) return InSendMessage();
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LPCWSTR recording_class() {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = u"GwesRecording";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return u"GwesRecording";
}

HWND make_recording_window(DWORD style = 0) {
  return CreateWindowExW(0, recording_class(), u"", style, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
}

// Dispatches what is waiting; waits (bounded) for more until `last` has been dispatched.
void pump_until(UINT last) {
  for (;;) {
    ASSERT_NE(static_cast<DWORD>(WAIT_TIMEOUT),
              MsgWaitForMultipleObjectsEx(0, nullptr, safety_limit_ms, QS_ALLINPUT, 0));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      dispatching_here = true;
      DispatchMessageW(&msg);
      dispatching_here = false;
      if (msg.message == last) return;
    }
  }
}

// Pumps this thread's messages until `stop` is signalled (bounded).
void pump_until_signalled(HANDLE stop) {
  for (;;) {
    DWORD result = MsgWaitForMultipleObjectsEx(1, &stop, safety_limit_ms, QS_ALLINPUT, 0);
    if (result != WAIT_OBJECT_0 + 1) return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override { recorder = &log; }
  void TearDown() override {
    recorder = nullptr;
    host::clock::use_virtual(false);
  }
  MessageRecorder log;
};

TEST_F(Messages, SentMessagesRunBeforePostedOnesThatWereQueuedEarlier) {
  HWND window = make_recording_window();
  log.take();
  HANDLE worker = start_thread([&] {
    PostMessageW(window, WM_USER + 1, 0, 0);
    PostMessageW(window, WM_USER + 2, 0, 0);
    SendMessageW(window, WM_USER + 3, 0, 0);
    PostMessageW(window, WM_USER + 4, 0, 0);
    return DWORD{0};
  });
  // Only a sent message ends this wait: by then both posts are queued.
  ASSERT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjectsEx(0, nullptr, safety_limit_ms, QS_SENDMESSAGE, 0));
  pump_until(WM_USER + 4);
  static const Expected expected[] = {
      {WM_USER + 3, sent}, {WM_USER + 1, posted}, {WM_USER + 2, posted}, {WM_USER + 4, posted}};
  log.expect(expected, "sent before posted");
  EXPECT_TRUE(finish_thread(worker));
  DestroyWindow(window);
}

TEST_F(Messages, AMessageSentToTheWaitingSenderRunsWhileItWaits) {
  HWND mine = make_recording_window();
  HWND theirs = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE worker = start_thread([&] {
    theirs = make_recording_window();
    SetEvent(ready);
    pump_until_signalled(stop);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, safety_limit_ms));
  log.take();
  EXPECT_EQ(42, SendMessageW(theirs, WM_USER + 50, 0, reinterpret_cast<LPARAM>(mine)));
  static const Expected expected[] = {{WM_USER + 50, sent}, {WM_USER + 51, sent}};
  log.expect(expected, "nested send");
  SetEvent(stop);
  EXPECT_TRUE(finish_thread(worker));
  CloseHandle(ready);
  CloseHandle(stop);
  DestroyWindow(mine);
}

TEST_F(Messages, ReplyMessageAnswersEarlyAndInSendMessageTellsCrossThreadSends) {
  HWND theirs = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE worker = start_thread([&] {
    theirs = make_recording_window();
    EXPECT_FALSE(SendMessageW(theirs, WM_USER + 61, 0, 0));
    SetEvent(ready);
    pump_until_signalled(stop);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, safety_limit_ms));
  EXPECT_EQ(42, SendMessageW(theirs, WM_USER + 60, 0, 0));
  EXPECT_TRUE(SendMessageW(theirs, WM_USER + 61, 0, 0));
  SetEvent(stop);
  EXPECT_TRUE(finish_thread(worker));
  CloseHandle(ready);
  CloseHandle(stop);
}

TEST_F(Messages, QuitEndsGetMessageAfterThePostedMessages) {
  HWND window = make_recording_window();
  PostMessageW(window, WM_USER + 7, 0, 0);
  PostQuitMessage(9);
  MSG msg;
  EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(static_cast<UINT>(WM_USER + 7), msg.message);
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
  EXPECT_EQ(9u, msg.wParam);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(window);
}

TEST_F(Messages, PeekFiltersByRangeAndKeepsMessagesWithNoRemove) {
  HWND window = make_recording_window();
  PostMessageW(window, WM_USER + 1, 0, 0);
  PostMessageW(window, WM_USER + 2, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_USER + 2), msg.message);
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_USER + 3), msg.message);
  EXPECT_EQ(nullptr, msg.hwnd);
  ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_USER + 1), msg.message);
  ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_USER + 2), msg.message);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(window);
}

TEST_F(Messages, PostingToADestroyedWindowFailsWithInvalidWindowHandle) {
  HWND window = make_recording_window();
  DestroyWindow(window);
  SetLastError(sentinel_error);
  EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_USER, 0, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_THREAD_ID), GetLastError());
}

struct PostedNotice {
  HWND window;
  UINT message;
  WPARAM wParam;
  bool queued;  // whether the message already waited in the queue when the observer heard of it
  bool operator==(const PostedNotice&) const = default;
};
std::vector<PostedNotice> posted_notices;
void note_posted(HWND window, UINT message, WPARAM wParam) {
  MSG waiting;
  bool queued = PeekMessageW(&waiting, window, message, message, PM_NOREMOVE) != FALSE;
  posted_notices.push_back({window, message, wParam, queued});
}

TEST_F(Messages, ThePostedMessageObserverHearsEachPostBeforeItIsQueued) {
  HWND window = make_recording_window();
  posted_notices.clear();
  host::observe_posted_messages(note_posted);
  EXPECT_TRUE(PostMessageW(window, WM_USER + 7, 1, 0));
  EXPECT_TRUE(PostMessageW(window, WM_USER + 9, 3, 0));
  host::observe_posted_messages(nullptr);
  EXPECT_TRUE(PostMessageW(window, WM_USER + 10, 4, 0));
  std::vector<PostedNotice> expected = {{window, WM_USER + 7, 1, false}, {window, WM_USER + 9, 3, false}};
  EXPECT_EQ(expected, posted_notices) << "heard before queueing, and not after the observer was removed";
  MSG msg;
  for (UINT message : {WM_USER + 7, WM_USER + 9, WM_USER + 10}) {
    ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message, msg.message) << "the posts reach the queue in order";
  }
  DestroyWindow(window);
}

TEST_F(Messages, CreateAndDestroySendTheirMessagesInOrder) {
  HWND window = make_recording_window(WS_VISIBLE);
  static const Expected created[] = {{WM_CREATE, sent},    {WM_SIZE, sent},     {WM_MOVE, sent},
                                     {WM_SHOWWINDOW, sent | check_wparam, TRUE},
                                     {WM_ACTIVATE, sent | check_wparam, WA_ACTIVE},
                                     {WM_SETFOCUS, sent}};
  log.expect(created, "creation");
  DestroyWindow(window);
  static const Expected destroyed[] = {{WM_KILLFOCUS, sent}, {WM_DESTROY, sent}};
  log.expect(destroyed, "destruction");
}

// Stylus input reaches a window as the platform gives it: each press and lift (and move) is
// preceded by WM_SETCURSOR sent to the window under the stylus, naming the window, the client
// hit-test code and the pointer message; a child's goes up to its parent through the default
// procedure; with the pointer captured none is sent.
TEST_F(Messages, LiftingTheStylusSendsSetCursorBeforeTheButtonMessage) {
  HWND window = make_recording_window(WS_VISIBLE);
  SetWindowPos(window, HWND_TOP, 0, 0, 240, 320, 0);
  HWND child = make_window(window, WS_VISIBLE, 4);
  MoveWindow(child, 100, 100, 40, 40, FALSE);
  log.take();
  auto at = [](int x, int y) {
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, x * 65536 / 240 + 1, y * 65536 / 320 + 1, 0, 0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    }
  };
  auto tap = [] {
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pump_until(WM_LBUTTONUP);
  };
  const auto cursor = [](HWND under, UINT mouse) {
    return Expected{WM_SETCURSOR, sent | check_wparam | check_lparam, reinterpret_cast<WPARAM>(under),
                    MAKELPARAM(1, mouse)};
  };
  log.take();
  at(10, 10);
  log.take();
  tap();
  const Expected on_the_window[] = {cursor(window, WM_LBUTTONDOWN), {WM_LBUTTONDOWN, posted},
                                    cursor(window, WM_LBUTTONUP), {WM_LBUTTONUP, posted}};
  log.expect(on_the_window, "a tap on the window");

  at(110, 110);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);  // the child's move painted
  log.take();
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  const Expected through_the_child[] = {cursor(child, WM_LBUTTONDOWN), cursor(child, WM_LBUTTONUP)};
  log.expect(through_the_child, "a tap on the child, seen by its parent");

  at(10, 10);
  SetCapture(window);
  log.take();
  tap();
  const Expected captured[] = {{WM_LBUTTONDOWN, posted}, {WM_LBUTTONUP, posted}};
  log.expect(captured, "a tap while the window has the capture");
  ReleaseCapture();
  DestroyWindow(window);
}

TEST_F(Messages, SendTimeoutToAThreadThatNeverPumpsTimesOut) {
  host::clock::use_virtual(true);
  HWND theirs = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE worker = start_thread([&] {
    theirs = make_recording_window();
    SetEvent(ready);
    WaitForSingleObject(stop, safety_limit_ms);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, safety_limit_ms));
  log.take();
  DWORD start = GetTickCount();
  DWORD_PTR result = 5;
  SetLastError(sentinel_error);
  EXPECT_FALSE(SendMessageTimeoutW(theirs, WM_USER, 0, 0, SMTO_NORMAL, 500, &result));
  EXPECT_EQ(static_cast<DWORD>(ERROR_TIMEOUT), GetLastError());
  EXPECT_EQ(500u, GetTickCount() - start);
  EXPECT_TRUE(SendNotifyMessageW(theirs, WM_USER, 0, 0));  // does not wait
  SetEvent(stop);
  EXPECT_TRUE(finish_thread(worker));
  EXPECT_TRUE(log.take().empty());
  CloseHandle(ready);
  CloseHandle(stop);
}

TEST_F(Messages, ADueTimerGivesOneTimerMessageWithoutDispatch) {
  host::clock::use_virtual(true);
  HWND window = make_recording_window();
  log.take();
  ASSERT_EQ(5u, SetTimer(window, 5, 100, nullptr));
  DWORD start = GetTickCount();
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(static_cast<UINT>(WM_TIMER), msg.message);
  EXPECT_EQ(5u, msg.wParam);
  EXPECT_EQ(100u, GetTickCount() - start);
  host::clock::advance(1000);  // ten intervals pass: still one message
  EXPECT_TRUE(PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(KillTimer(window, 5));
  host::clock::advance(1000);
  EXPECT_FALSE(PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(log.take().empty());
  DestroyWindow(window);
}

TEST_F(Messages, PaintComesWhenTheQueueIsOtherwiseEmptyUntilValidated) {
  HWND window = make_recording_window(WS_VISIBLE);
  log.take();
  PostMessageW(window, WM_USER + 1, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_USER + 1), msg.message);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_PAINT), msg.message);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // still invalid: comes again
  EXPECT_EQ(static_cast<UINT>(WM_PAINT), msg.message);
  DispatchMessageW(&msg);  // the default procedure validates
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

  RECT part{1, 2, 3, 4};
  InvalidateRect(window, &part, TRUE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(1, update.left);
  EXPECT_EQ(4, update.bottom);
  log.take();
  UpdateWindow(window);
  static const Expected painted[] = {{WM_PAINT, sent}, {WM_ERASEBKGND, sent}};
  log.expect(painted, "update window");
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  DestroyWindow(window);
}

namespace {

// Validates every pending paint of the thread by dispatching it.
void dispatch_pending_paints() {
  MSG msg;
  for (int guard = 0; guard < 16 && PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++guard)
    DispatchMessageW(&msg);
}

}  // namespace

TEST_F(Messages, PaintGoesToTheEarliestCreatedVisibleWindowStillInvalid) {
  HWND first = make_recording_window(WS_VISIBLE);
  HWND second = make_recording_window(WS_VISIBLE);
  HWND third = make_recording_window(WS_VISIBLE);
  dispatch_pending_paints();
  MSG msg;
  ASSERT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

  InvalidateRect(third, nullptr, TRUE);
  InvalidateRect(second, nullptr, TRUE);
  InvalidateRect(first, nullptr, TRUE);
  ShowWindow(first, SW_HIDE);  // a hidden window keeps its update but gets no paint
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(second, msg.hwnd);
  DispatchMessageW(&msg);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  EXPECT_EQ(third, msg.hwnd);
  DestroyWindow(third);  // its pending update goes with it; what it covered is painted
  for (int guard = 0; guard < 16 && PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++guard) {
    EXPECT_NE(third, msg.hwnd);
    EXPECT_NE(first, msg.hwnd);
    DispatchMessageW(&msg);
  }
  ShowWindow(first, SW_SHOW);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(first, msg.hwnd);
  dispatch_pending_paints();
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(Messages, MessageWaitsTellHandlesFromInputAndTimeOut) {
  host::clock::use_virtual(true);
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjectsEx(1, &event, 100, QS_ALLINPUT, 0));
  ResetEvent(event);
  DWORD start = GetTickCount();
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), MsgWaitForMultipleObjectsEx(1, &event, 100, QS_ALLINPUT, 0));
  EXPECT_EQ(100u, GetTickCount() - start);
  DWORD me = GetCurrentThreadId();
  HANDLE poster = start_thread([me] {
    PostThreadMessageW(me, WM_USER + 9, 0, 0);
    return DWORD{0};
  });
  EXPECT_EQ(WAIT_OBJECT_0 + 1, MsgWaitForMultipleObjectsEx(1, &event, safety_limit_ms, QS_POSTMESSAGE, 0));
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_USER + 9), msg.message);
  EXPECT_TRUE(finish_thread(poster));
  CloseHandle(event);
}

}  // namespace
