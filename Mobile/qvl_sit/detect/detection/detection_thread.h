// The detection thread: its hidden window ReceiveWnd, to which the keyboard hook, the model's
// poll thread, the reader and the maintenance link post their notices; the update cycle that
// applies the drawing records, waits until the screen settled after a key, detects a new
// situation under the detection lock and hands it to the reader through transfer_sit.
#pragma once

#include <windows.h>

#include "location.h"
#include "qvlwinhk.h"

class Situation;

// Notices to the detection window besides those of the model, the hook and the reader.
#define WM_OSM_DISPLAY (WM_USER + 153)   // lParam the record number: the screen changed
#define WM_OSM_STREAM (WM_USER + 159)    // wParam STREAM_REQUEST: stream a snapshot
#define WM_OSM_REDETECT (WM_USER + 162)  // forces a detection
#define WM_OSM_PAUSE (WM_USER + 163)     // wParam a tick: pause until 5000 ms after it
// Sent by the start-up: the window's own thread starts timer 9 at wParam ms (a timer can only
// be set by the thread that owns its window).
#define WM_OSM_START_REDETECT_TIMER (WM_USER + 170)

#define DETECTION_WINDOW_CLASS u"Quorvel_osm_message_window"
#define AGENT_CLASS_PREFIX u"Quorvel_kelm_hook_client_"
constexpr DWORD STREAM_REQUEST = 846;

// Timers of the detection window.
constexpr UINT_PTR DEBOUNCE_TIMER = 5;
constexpr UINT_PTR REDETECT_TIMER = 9;
constexpr UINT_PTR CARET_TIMER = 16;
constexpr DWORD DEBOUNCE_MS = 400;
constexpr DWORD DEBOUNCE_MIN_MS = 20;
constexpr DWORD REDETECT_MS = 500;
constexpr DWORD SNAPSHOT_RETRY_MS = 200;
constexpr DWORD STARTUP_REDETECT_MS = 200;
constexpr DWORD PAUSE_MS = 5000;

// Priorities of the detection thread while it pumps and while it lets notices arrive.
constexpr int PUMP_PRIORITY = THREAD_PRIORITY_ABOVE_NORMAL;
constexpr int YIELD_PRIORITY = THREAD_PRIORITY_LOWEST;

// The hand-over's results.
enum HAND_OVER_CODE {
  HAND_OVER_DONE = 0,
  HAND_OVER_NO_WINDOW = 1,
  HAND_OVER_STOPPING = 2,
  HAND_OVER_NO_READER = 3,
  HAND_OVER_POST_FAILED = 4,
  HAND_OVER_NOT_READY = 5,
  HAND_OVER_NO_SITUATION = 7,
};

// What the cycle calls of the parts built around it; a missing operation is skipped (a missing
// test answers "no"), a missing detection step is detect_situation.
struct DETECTION_THREAD_LINKS {
  // The agent client: an agent's window came up in a process; an agent record has ended.
  void (*agent_up)(HWND window, DWORD process_id);
  void (*agent_down)(WPARAM record);
  // 1 when an agent of the process is still to come (the agent client's agent_awaited).
  int (*agent_awaited)(DWORD process_id);
  // Refreshes the application list from the running processes.
  void (*refresh_applications)();
  // The reader's key statistics: a command key with its command id.
  void (*key_statistics)(DWORD command_id);
  // Streams a snapshot with the stream mode.
  void (*stream_output)(Situation* snapshot, DWORD mode);
  // 1 while the library stops.
  int (*library_stopping)();
  // Reports every set system colour again and makes the shape detector take them again.
  void (*system_colours_changed)();
  // The shape detector over a snapshot (the window step comes from the detection stages).
  void (*shape_detect_snapshot)(Situation* snapshot);
  // One detection (VERDICT_*), the new situation in *result.
  unsigned long (*detection_step)(int force, Situation** result);
};
void set_detection_thread_links(const DETECTION_THREAD_LINKS* links);
// The links in force (to add to them).
DETECTION_THREAD_LINKS detection_thread_links();
// 1 once the detection thread was told to end (a sent end-session).
int detection_stop_requested();

// The cycle's state; one instance, owned by the detection thread.
struct CYCLE_STATE {
  DWORD busy;
  DWORD last_detect_tick;
  DWORD caret_period;
  UINT_PTR caret_timer_on;
  DWORD redetect_timer_on;
  DWORD apply_flags;
  location watch_location;
  DWORD pause_tick;
  DWORD reader_change_pending;
  DWORD debounce_timer_on;
  DWORD stream_mode;
  DWORD redetect;
  DWORD detect_now;
  DWORD changed;
  WORKKEYINFO pending_change;
  WORKKEYINFO confirmed_change;
  DWORD beam_deadline;
};
extern CYCLE_STATE cycle;

extern "C" {
extern HWND ReceiveWnd;
extern Situation* transfer_sit;
HWND GetReaderWnd(void);
}

// The thread's function (the argument is unused): window, message loop, clean-up; 0.
DWORD WINAPI detection_thread(void* unused);
// Registers the class and makes the window on the calling thread; null on failure (then
// ReceiveWnd is 0).
HWND create_detection_window();
// Stops the debounce timer, disconnects the monitor and destroys the window and the class.
void destroy_detection_window();
// Routes one message of the thread's queue as the message loop does; false for WM_QUIT.
bool route_detection_message(const MSG& message);
// The update cycle for one message.
void situation_update(HWND window, UINT number, WPARAM wparam, LPARAM lparam, DWORD time, POINT point);
// The record pump with the message in hand (null: none); *in_hand is cleared once consumed.
int pump_osm_messages(MSG** in_hand);
// Puts the situation into transfer_sit and tells the reader: a HAND_OVER_CODE.
int hand_over_situation(Situation* situation);
// Makes, streams and deletes a snapshot for a stream request: 1 when one was made.
int train_situation();
// Marks the screen changed for the next cycle with the hook's change bits.
void mark_screen_changed(DWORD hook_bits);
// The id of the detection thread (0 while none runs).
DWORD detection_thread_id();

struct DETECTION_STAGES;
// Gives the situation pipeline the detection lock, the work keys and the cycle's apply flags.
void fill_detection_thread_stages(DETECTION_STAGES* stages);
// After the thread ended: a situation left in transfer_sit is deleted and the cycle's state
// starts afresh.
void forget_detection_thread_state();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE detection_thread_links_table();
