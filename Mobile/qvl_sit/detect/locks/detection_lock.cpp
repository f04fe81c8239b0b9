#include "detection_lock.h"

#include "two_sided_lock.h"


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

TwoSidedLock lock_state;

}  // namespace

int open_detect_lock(DWORD detection_thread_id) {
  return open_two_sided_lock(&lock_state, detection_thread_id, false);
}

void set_detect_lock_thread(DWORD detection_thread_id) {
  lock_state.named_thread = detection_thread_id;
}

void close_detect_lock() { close_two_sided_lock(&lock_state); }

void detect_lock() { take_two_sided_lock(&lock_state); }

bool try_detect_lock() { return try_take_two_sided_lock(&lock_state); }

// An unlock by a side that holds nothing must not free the other side's hold.
void detect_unlock() { release_two_sided_lock(&lock_state, u"detect_unlock without detect_lock\n"); }

DWORD detect_lock_detection_count() { return lock_state.named_count; }
DWORD detect_lock_other_count() { return lock_state.other_count; }
