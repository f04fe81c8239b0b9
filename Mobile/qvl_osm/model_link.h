// The model's link to the display interceptor: escapes on a display device context, a poll
// thread that asks whether drawing records wait and then notifies the detection window, and the
// fetch of one block of records into the model's fetch buffer. An interceptor that sets the
// records event (OSM_RECORDS_EVENT_NAME) wakes the poll thread when drawing begins to wait;
// without one the thread asks every 10 ms.
#pragma once

#include <windows.h>

#include <osm_escape.h>
#include <osmshare.h>

// Posted by the poll thread to the detection window (wParam 0, lParam 0) when records wait.
#define WM_OSM_RECORDS (WM_USER + 151)

// Results of OSM_NT_Initilise.
enum OSM_LINK_RESULT {
  OSM_LINK_OPEN = 0,
  OSM_LINK_NO_DISPLAY = 201,        // no device context for the display
  OSM_LINK_NO_VERSION = 202,        // the version escape failed
  OSM_LINK_OLD_INTERCEPTOR = 204,   // the interceptor's version is below the model's
  OSM_LINK_NO_POLL_THREAD = 210,
  OSM_LINK_KEPT_OFF = 211,          // asked to stay off
};

// The link's exported state. OSM_NT_running is set while the link is open; the thread lock
// keeps the poll thread and the situation analysis apart; the sleep lock parks the poll thread
// while nt_osm_sleep says the display is off; osm_struct is this process's view of the shared
// block (null without one).
EXTERN_C BOOL OSM_NT_running;
EXTERN_C HANDLE nt_osm_thread_lock;
EXTERN_C HANDLE nt_osm_sleep_lock;
EXTERN_C BOOL nt_osm_sleep;
EXTERN_C osmshare* osm_struct;

// Opens the link: `window` is notified of waiting records; with `off` set the link stays
// closed. With `version` the interceptor's version is checked. 0 or an OSM_LINK_RESULT.
EXTERN_C int OSM_NT_Initilise(osm_return* buffer, int off, HWND window, osm_version* version);
// Stops the poll thread (waiting about 4 s at most) and closes the link; 0.
EXTERN_C int OSM_NT_Close(void);

// One private escape with the command block {command, p1, p2} on the link's context; the
// escape's result, or 0 while the link is closed.
int send_osm_command(DWORD command, DWORD p1, DWORD p2, int out_size, void* out);
// The window notified of waiting records.
HWND osm_link_window();

// One fetch of records into the fetch buffer; false when the link is closed or the escape
// failed. Counts the records in the shared block.
bool osm_fetch_records();
// The fetch buffer given to OSM_NT_Initilise (null while the link is closed).
osm_return* osm_link_buffer();

// True when the interceptor's records event was opened: arrivals can be waited for.
bool record_arrivals_signalled();
// Forgets arrivals signalled so far; call before the poll or fetch that a wait follows.
void forget_record_arrivals();
// Waits at most `ms` for records to begin waiting since the last forget_record_arrivals; true
// when they did. Without the event it returns false at once.
bool await_record_arrival(DWORD ms);
// Lets go of the records event (the link closed, or the library is unloading).
void close_records_event();
// A batch of records was fetched: the repeat watch and the paint watch take note of it.
void note_fetched(const uint8_t* records, size_t bytes);
