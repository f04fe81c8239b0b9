// The magnifier: the reader's screen-highlighting service. It keeps a view of the whole
// screen and nine highlight objects, follows the pointer on a thread of its own and the
// reading focus after every action, and links to the magnifying display driver through a
// display escape. One process-wide state, guarded by one semaphore.
#pragma once

#include <windows.h>

#include "magnifier_highlights.h"
#include "osm_list.h"

class ReaderSituation;

// Start errors.
enum MAGNIFIER_START_ERROR : int {
  MAGNIFIER_NO_DISPLAY_CONTEXT = 301,
  MAGNIFIER_ESCAPE_FAILED = 302,
  MAGNIFIER_NO_ECHO = 303,
  MAGNIFIER_DRIVER_TOO_OLD = 304,
  MAGNIFIER_NO_THREAD = 305,
  MAGNIFIER_NO_INTERCEPTOR = 307,
};

// The handshake escape: input {4, 0, 2007}; the answer echoes the escape code and gives the
// driver's magnifier interface version, at least 6.
struct MAGNIFIER_HANDSHAKE {
  DWORD words[3];
};
struct MAGNIFIER_HANDSHAKE_ANSWER {
  DWORD echo;
  DWORD version;
};
static_assert(sizeof(MAGNIFIER_HANDSHAKE) == 12);
static_assert(sizeof(MAGNIFIER_HANDSHAKE_ANSWER) == 8);
constexpr DWORD MAGNIFIER_DRIVER_VERSION = 6;

// Bits of the magnifier flags (the global mag_flags masked with MAGNIFIER_FLAG_MASK).
constexpr DWORD MAGNIFIER_FLAG_MASK = 0x4270004;
constexpr DWORD MAG_FLAG_DEVICE_SWITCH = 0x4000000;  // bit 26: switch to the magnifier device
constexpr DWORD MAG_FLAG_KEY_TOGGLES = 0x200;        // bit 9 of mag_flags: the highlight key toggles

// Thread messages of the magnifier thread.
constexpr UINT MAGNIFIER_POINTER_REPORT = WM_USER;
constexpr UINT MAGNIFIER_PAUSE_TRACKING = WM_USER + 24;
constexpr UINT MAGNIFIER_RESUME_TRACKING = WM_USER + 25;
constexpr UINT MAGNIFIER_POINTER_PERIOD_MS = 80;
constexpr DWORD MAGNIFIER_RESUME_HOLD_MS = 200;
constexpr DWORD MAGNIFIER_HIGHLIGHT_KEY = 734;
// The stop's wait for the thread; a thread still running then is left with what it uses.
constexpr DWORD MAGNIFIER_STOP_WAIT_MS = 5000;

// Update bits: 0 to 2 ask for a new layout; 7 is a full refresh.
constexpr DWORD MAGNIFIER_LAYOUT_BITS = 0x7;
// Kinds (levels) of a pending update request.
constexpr DWORD MAGNIFIER_REQUEST_NONE = 0;
constexpr DWORD MAGNIFIER_REQUESTED = 1;

// The view object: what the magnifier shows of the screen and where.
class MagnifierView : public OsmList {
 public:
  explicit MagnifierView(OsmList** head) : OsmList(head) {}
  ~MagnifierView() override = default;
  POINT source_origin = {};
  LONG scale[2] = {1, 1};
  RECT target = {};
  DWORD mode = 0;
  DWORD size_kind = 0;  // 2: smaller than the screen
  SIZE usable = {};
  DWORD border_size = 0;
  COLORREF border_colour = 0;
  bool shown = false;
};
constexpr DWORD VIEW_MODE = 2;
constexpr DWORD VIEW_MODE_FLAG = 0x1000;
constexpr DWORD VIEW_SMALLER_THAN_SCREEN = 2;

enum HOLD_STATE : DWORD { HOLD_NONE = 0, HOLD_ACTIVE = 2 };

struct MAGNIFIER_STATE {
  OsmList* views;
  MagnifierView* second_view;
  SIZE screen;
  SIZE usable;
  DWORD flags;
  HDC display;
  HANDLE semaphore;
  HANDLE processed_event;
  HANDLE thread;
  DWORD thread_id;
  UINT_PTR pointer_timer;  // the magnifier thread's; 0 while tracking is paused
  bool active;
  bool display_switched;  // the start or an update switched the display device
  POINT pointer;
  bool pointer_moving;
  bool still_tick;
  bool follow_pointer;
  DWORD hold_state;
  DWORD hold_start;
  DWORD hold_ms;
  bool reset;
  DWORD last_hotkeys_mode;
  DWORD last_reading_mode;
  bool key_shown;
  DWORD request_level;
  DWORD request_bits;
  bool highlights_may_show;  // any highlight may show, as the last update found
  // The reader thread (the starter) and what the magnifier last saw of its situation: the
  // magnifier thread's updates read these, never the reader's situation itself.
  DWORD reader_thread_id;
  DWORD seen_mode_flags;
  DWORD seen_reading_mode;
  bool last_highlights_on;
  HRGN exclusion;
  HighlightObject highlights[HIGHLIGHT_COUNT];
  HIGHLIGHT_STYLE reserve_style;  // stays all zero
};
extern MAGNIFIER_STATE magnifier_state;

// Holds the magnifier semaphore for its scope (nothing while the magnifier has none).
class MagnifierLock {
 public:
  MagnifierLock();
  ~MagnifierLock();
  MagnifierLock(const MagnifierLock&) = delete;
  MagnifierLock& operator=(const MagnifierLock&) = delete;

 private:
  HANDLE held_;
};

// ---- Start, stop and activity ----
int magnifier_start();
int magnifier_stop();
void magnifier_set_active();

// ---- Updates ----
void magnifier_update(DWORD bits);
void request_magnifier_update(DWORD bits);
void take_magnifier_update_request(DWORD* level, DWORD* bits);
void restore_magnifier_update_request(DWORD level, DWORD bits);
// With a pending request: performs it; a level-1 request waits for a forced flush.
void flush_magnifier_update(int force);

// ---- Following ----
void magnifier_follow_situation(ReaderSituation* situation);
void magnifier_forget_caret();
void magnifier_hold(DWORD ms);
// Posts to the thread only while the magnifier is active; the post's result, else 0.
BOOL magnifier_pause_tracking();
void magnifier_resume_tracking();

// The DCI time-out and the display device switch; the display change's result, 0 on success.
LONG switch_display_device(int restore);

// The magnifier thread and its highlight key (magnifier_thread.cpp).
DWORD WINAPI magnifier_thread(LPVOID);
// A magnifier command pressed or released; 734 is the highlight key.
void run_highlight_key(DWORD command, bool pressed);
// The pointer highlight after the pointer moved or stood still (under the semaphore).
void update_pointer_highlight(bool moving);
// Notes the situation's mode flags and reading mode (null: none), under the semaphore.
void note_situation_modes(const ReaderSituation* situation);
// Whether a highlight may show in the situation last noted (magnifier_situation.cpp).
bool highlight_may_show(int index);
// Sets the highlight regions from the situation (under the semaphore).
void compute_focus_highlights(ReaderSituation* situation);
// The application profile in force, or null.
const OutputSettings* magnifier_profile();
DWORD global_mag_flags();

// What the start asks of its neighbours; the real calls unless a test replaces them.
struct MAGNIFIER_NEIGHBOURS {
  int (*video_intercepted)();
  HANDLE (*create_thread)(LPTHREAD_START_ROUTINE routine, DWORD* thread_id);
};
void set_magnifier_neighbours(const MAGNIFIER_NEIGHBOURS* neighbours);  // null: the real ones
struct LINKS_TABLE;
// The table's entries, for the walk over the program's links tables.
LINKS_TABLE magnifier_neighbours_table();
