#include "detection_lock.h"


extern "C" {
HWND ReaderWnd = nullptr;
DWORD reader_ready = 0;
DWORD reader_quit_flag = 0;
DWORD current_hotkeys_mode = 0;
HANDLE ReaderThreadHandle = nullptr;
DWORD ReaderThreadId = 0;
DWORD key_in_escape_mode_pressed = 0;
Situation* train_sit = nullptr;
void* winhook_sit = nullptr;
}

namespace {

struct DetectLock {
  HANDLE semaphore = nullptr;
  DWORD detection_thread = 0;
  DWORD detection_count = 0;
  DWORD other_count = 0;
  DWORD other_thread = 0;  // the thread that holds the other side
};
DetectLock lock_state;

void set_reader_priority(int priority) {
  if (ReaderThreadHandle != nullptr) SetThreadPriority(ReaderThreadHandle, priority);
}

// The polling wait of every thread but the detection thread.
void wait_as_other() {
  bool lowered = false;
  while (WaitForSingleObject(lock_state.semaphore, 0) != WAIT_OBJECT_0) {
    if (!lowered) set_reader_priority(READER_POLL_PRIORITY);
    lowered = true;
    Sleep(0);
    Sleep(1);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  if (lowered) set_reader_priority(READER_HOLD_PRIORITY);
}

}  // namespace

int open_detect_lock(DWORD detection_thread_id) {
  if (lock_state.semaphore == nullptr) lock_state.semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  lock_state.detection_thread = detection_thread_id;
  return lock_state.semaphore != nullptr ? 0 : 1;
}

void set_detect_lock_thread(DWORD detection_thread_id) {
  lock_state.detection_thread = detection_thread_id;
}

void close_detect_lock() {
  if (lock_state.semaphore != nullptr) CloseHandle(lock_state.semaphore);
  lock_state = DetectLock{};
}

void detect_lock() {
  if (lock_state.semaphore == nullptr) return;
  DWORD self = GetCurrentThreadId();
  if (self == lock_state.detection_thread) {
    if (lock_state.detection_count++ == 0) WaitForSingleObject(lock_state.semaphore, INFINITE);
    return;
  }
  if (lock_state.other_count++ != 0) return;
  wait_as_other();
  lock_state.other_thread = self;
}

void detect_unlock() {
  if (lock_state.semaphore == nullptr) return;
  DWORD self = GetCurrentThreadId();
  DWORD* count = self == lock_state.detection_thread ? &lock_state.detection_count
                                                      : &lock_state.other_count;
  // An unlock by a side that holds nothing must not free the other side's hold.
  bool holds = *count != 0 && (count == &lock_state.detection_count || lock_state.other_thread == self);
  if (!holds) {
    OutputDebugStringW(u"detect_unlock without detect_lock\n");
    return;
  }
  if (--*count != 0) return;
  if (count == &lock_state.other_count) lock_state.other_thread = 0;
  ReleaseSemaphore(lock_state.semaphore, 1, nullptr);
}

DWORD detect_lock_detection_count() { return lock_state.detection_count; }
DWORD detect_lock_other_count() { return lock_state.other_count; }
