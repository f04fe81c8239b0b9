// The window scan: one window of every process gets a WM_NULL, so that each process runs once
// and its agent loads (at the reader's start) or leaves (at its stop). An application's mark
// keeps its processes from being visited twice in one scan.
#include "library_startup.h"

#include "applications.h"

namespace {

constexpr UINT scan_timeout_ms = 300;

// Marks the application of the window's process; true when the window is to be visited further.
bool mark_and_decide(HWND window, DWORD mark) {
  DWORD process_id = 0;
  DWORD thread_id = GetWindowThreadProcessId(window, &process_id);
  process_lock();
  bool visit = true;
  if (Applic* application = find_process_applic(process_id, 0)) {
    visit = (application->flags & mark) == 0 && (application->flags & APPLIC_OWN) == 0;
    application->flags |= mark;
  } else if (Applic* by_thread = find_process_applic(process_id, thread_id)) {
    visit = (by_thread->flags & mark) == 0;
    by_thread->flags |= mark;
  }
  process_unlock();
  return visit;
}

void visit_windows(HWND first, DWORD mark) {
  for (HWND window = first; window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
    if (!mark_and_decide(window, mark)) continue;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, scan_timeout_ms, &ignored);
    visit_windows(GetWindow(window, GW_CHILD), mark);
  }
}

}  // namespace

extern "C" void window_scan(unsigned long mark) {
  if (end_session != 0) return;
  visit_windows(GetWindow(GetDesktopWindow(), GW_CHILD), mark);
}
