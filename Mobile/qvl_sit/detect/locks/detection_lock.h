// The detection lock and the words that the situation library shares with the reader. The lock
// keeps the detection thread apart from every other thread taken together; it is recursive on
// each side.
#pragma once

#include <windows.h>

class Situation;

// Words shared with the reader (written by the reader unless said).
extern "C" {
extern HWND ReaderWnd;                    // the reader window; one value in every process
extern DWORD reader_ready;
extern DWORD reader_quit_flag;            // set under detect_lock at the reader's stop
extern DWORD current_hotkeys_mode;
extern HANDLE ReaderThreadHandle;         // the reader's main thread
extern DWORD ReaderThreadId;
extern DWORD key_in_escape_mode_pressed;  // set by the detection thread, cleared by the reader
extern Situation* train_sit;              // the snapshot of a stream request
extern void* winhook_sit;                 // the hook's WINHOOK_SIT
}

// The reader's main thread priority while it polls for the lock, and once it holds it.
constexpr int READER_POLL_PRIORITY = THREAD_PRIORITY_NORMAL;
constexpr int READER_HOLD_PRIORITY = THREAD_PRIORITY_HIGHEST;

// Makes the lock's semaphore and names the detection thread (its id); 0, or 1 on failure.
int open_detect_lock(DWORD detection_thread_id);
// Names the detection thread (0: none).
void set_detect_lock_thread(DWORD detection_thread_id);
// Closes the semaphore; the hold counts return to 0.
void close_detect_lock();

void detect_lock();
// Takes the lock only where that needs no wait; true when it did (then detect_unlock).
bool try_detect_lock();
void detect_unlock();
// The hold counts of the two sides (for the tests).
DWORD detect_lock_detection_count();
DWORD detect_lock_other_count();
