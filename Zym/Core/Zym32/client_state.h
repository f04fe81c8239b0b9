// What the client library keeps per process (set up when it is loaded) and per attached
// thread (from attach to detach).
#pragma once

#include "common_block.h"

struct BrailleGeometry {
  DWORD strip_count;                     // at most ZYM_MAX_STRIPS
  DWORD strip_sizes[ZYM_MAX_STRIPS];     // bytes of each strip's data
  DWORD main_size;                       // bytes of the main display array
  DWORD status_size;                     // bytes of the status array
};

struct ZymThreadState {
  HANDLE channel_mapping;
  ZYM_REQUEST* header;
  BYTE* data;
  LONG* voice;
  ZYM_CLIENT* own_record;
  HANDLE semaphore;
  DWORD dialog_kind;  // 0, or the ZymControl code of a running selection dialog
  BrailleGeometry braille[ZYM_UNIT_ENTRIES];
};

struct ZymProcessState {
  DWORD thread_slot = TLS_OUT_OF_INDEXES;
  HMODULE module = nullptr;
  ZymCommonBlockView common;
  HWND task_switch_window = nullptr;
};

ZymProcessState& zym_process();
ZYM_COMMON_BLOCK* zym_block();
// The calling thread's state, or null when it is not attached.
ZymThreadState* zym_thread_state();
void zym_set_thread_state(ZymThreadState* state);
// The server window when it is a live window, else null.
HWND zym_live_server();

// The task-switch window's class.
#define ZYM_TASK_SWITCH_CLASS u"#32771"
bool zym_task_switch_visible();
