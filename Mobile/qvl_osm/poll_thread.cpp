// The poll thread: while the link runs, it asks the interceptor whether records wait (when the
// shared block arms it) and posts WM_OSM_RECORDS to the detection window when they do. Between
// polls it waits for the interceptor's records event, and polls at least every half second for
// the power cue that the poll plays; without the event it polls every 10 ms. It parks on the
// sleep lock while the display is off.
#include <atomic>

#include "model_link.h"

namespace {

constexpr DWORD THREAD_LOCK_WAIT_MS = 2000;
constexpr DWORD SLEEP_LOCK_WAIT_MS = 300000;
constexpr DWORD POLL_INTERVAL_MS = 10;
// With the records event: the longest wait between polls while nothing is drawn.
constexpr DWORD IDLE_POLL_MS = 500;

bool is_running() { return std::atomic_ref<BOOL>(OSM_NT_running).load() != FALSE; }
bool display_is_off() { return std::atomic_ref<BOOL>(nt_osm_sleep).load() != FALSE; }

// Parks while the display is off; true when the display came on meanwhile.
bool wait_for_display() {
  if (!display_is_off()) return false;
  WaitForSingleObject(nt_osm_sleep_lock, SLEEP_LOCK_WAIT_MS);
  return !display_is_off();
}

// True when the interceptor holds records; the shared block is disarmed until they are taken.
bool records_waiting() {
  osmshare* share = osm_struct;
  if (share == nullptr) return false;
  std::atomic_ref<uint16_t> armed(share->poll_armed);
  if (armed.load() != 1) return false;
  DWORD answer[3] = {};
  if (send_osm_command(OSM_CMD_POLL, 0, 0, sizeof(answer), answer) <= 0 || answer[0] == 0)
    return false;
  armed.store(0);
  return true;
}

// Until the next poll: records begin to wait, or the idle poll is due (10 ms without the event).
void wait_between_polls() {
  if (record_arrivals_signalled()) await_record_arrival(IDLE_POLL_MS);
  else Sleep(POLL_INTERVAL_MS);
}

// One round under the thread lock; false when the lock was not had.
bool poll_round() {
  DWORD waited = WaitForSingleObject(nt_osm_thread_lock, THREAD_LOCK_WAIT_MS);
  if (waited == WAIT_TIMEOUT) return false;
  if (waited != WAIT_OBJECT_0) {
    Sleep(POLL_INTERVAL_MS);  // no lock to wait for: do not spin
    return false;
  }
  // Records that begin to wait from here on set the event again; those before are polled now
  // or, while the poll is disarmed, taken by the detection thread that a notice woke.
  forget_record_arrivals();
  bool notice = wait_for_display();
  notice |= records_waiting();
  ReleaseSemaphore(nt_osm_thread_lock, 1, nullptr);
  if (notice) PostMessageW(osm_link_window(), WM_OSM_RECORDS, 0, 0);
  wait_between_polls();
  return true;
}

// Closes the locks this thread started with; a link opened again meanwhile keeps its own.
void close_lock(HANDLE& exported, HANDLE own) {
  if (exported == own) exported = nullptr;
  if (own != nullptr) CloseHandle(own);
}

}  // namespace

DWORD WINAPI poll_records(LPVOID) {
  HANDLE thread_lock = nt_osm_thread_lock;
  HANDLE sleep_lock = nt_osm_sleep_lock;
  Sleep(1);
  Sleep(1);
  while (is_running()) poll_round();
  close_lock(nt_osm_thread_lock, thread_lock);
  close_lock(nt_osm_sleep_lock, sleep_lock);
  return 0;
}
