// The application list's state, shared by the files that make up the list.
#pragma once

#include "applications.h"
#include "two_sided_lock.h"

struct ApplicationState {
  LIST3 list = {};
  Applic* self = nullptr;
  Applic* unknown = nullptr;
  Applic* now = nullptr;
  Applic* current = nullptr;
  ApplicProcess* own_entry = nullptr;
  ApplicProcess* unknown_entry = nullptr;
  DWORD own_process_id = 0;
  DWORD last_window_process = 0;
  DWORD refresh_tick = 0;
  DWORD universal_drives = 0;  // nothing reads it
  TwoSidedLock lock;
};
extern ApplicationState applications;

// The detection thread is the caller and holds process_lock.
bool detection_thread_holds_process_lock();
// No detection thread runs, or the caller is the detection thread.
bool may_delete_here();
// Frees the buffer that every version read reuses.
void free_version_buffer();
