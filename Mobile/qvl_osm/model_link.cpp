#include "model_link.h"

#include <atomic>

#include <string.h>

#include "repeated_batches.h"
#include "thread_wrapper.h"
#include "unchanged_paints.h"

BOOL OSM_NT_running = FALSE;
HANDLE nt_osm_thread_lock = nullptr;
HANDLE nt_osm_sleep_lock = nullptr;
BOOL nt_osm_sleep = FALSE;

DWORD WINAPI poll_records(LPVOID);

namespace {

// Below normal, so that drawing goes on while the thread polls.
constexpr int POLL_THREAD_PRIORITY = THREAD_PRIORITY_BELOW_NORMAL;
constexpr int CLOSE_ATTEMPTS = 40;
constexpr DWORD CLOSE_ATTEMPT_MS = 100;

// Records are at least a header long, and no block is longer than the buffer.
constexpr uint32_t SMALLEST_RECORD_BYTES = sizeof(uint16_t) * 2;

struct LINK {
  HDC display;  // null while the link is closed
  HWND window;  // notified of waiting records
  osm_return* buffer;
  HANDLE poll_thread;
  DWORD poll_thread_id;
};

LINK the_link = {};

// The interceptor's records event, opened by the link and closed with it once no poll thread
// can wait on it any more.
std::atomic<HANDLE> records_event{nullptr};

void open_records_event() {
  if (records_event.load() != nullptr) return;
  HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, OSM_RECORDS_EVENT_NAME);
  HANDLE none = nullptr;
  if (opened != nullptr && !records_event.compare_exchange_strong(none, opened)) CloseHandle(opened);
}

void set_running(bool running) {
  std::atomic_ref<BOOL>(OSM_NT_running).store(running ? TRUE : FALSE);
}

void release_display() {
  if (the_link.display != nullptr) DeleteDC(the_link.display);
  the_link.display = nullptr;
}

// The version escape; 0 when it worked and the version will do.
int check_version(osm_version* version) {
  SetLastError(0);
  if (send_osm_command(OSM_CMD_VERSION, 0, OSM_INTERCEPTOR_VERSION, sizeof(*version), version) <=
      0) {
    release_display();
    return OSM_LINK_NO_VERSION;
  }
  return version->version < OSM_INTERCEPTOR_VERSION ? OSM_LINK_OLD_INTERCEPTOR : OSM_LINK_OPEN;
}

// Sets the running flag, makes both locks and starts the poll thread; without the shared block
// there is nothing to poll for and no thread is started.
bool start_poll_thread() {
  set_running(true);
  nt_osm_thread_lock = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  nt_osm_sleep_lock = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  if (osm_struct == nullptr) return true;
  the_link.poll_thread = create_thread(poll_records, &the_link.poll_thread_id, nullptr);
  if (the_link.poll_thread == nullptr) {
    set_running(false);
    return false;
  }
  SetThreadPriority(the_link.poll_thread, POLL_THREAD_PRIORITY);
  return true;
}

// Gives the poll thread about 4 s to see the running flag cleared, pumping this thread's
// messages meanwhile so that a thread waiting on it is not stuck; true when it ended.
bool stop_poll_thread() {
  bool ended = false;
  for (int attempt = 0; attempt < CLOSE_ATTEMPTS; ++attempt) {
    Sleep(CLOSE_ATTEMPT_MS);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    DWORD code = STILL_ACTIVE;
    if (!GetExitCodeThread(the_link.poll_thread, &code) || code != STILL_ACTIVE) {
      ended = true;
      break;
    }
  }
  CloseHandle(the_link.poll_thread);
  the_link.poll_thread = nullptr;
  the_link.poll_thread_id = 0;
  return ended;
}

// Without a poll thread the locks are closed here; a poll thread closes them as it ends.
void close_idle_locks() {
  if (nt_osm_thread_lock != nullptr) CloseHandle(nt_osm_thread_lock);
  if (nt_osm_sleep_lock != nullptr) CloseHandle(nt_osm_sleep_lock);
  nt_osm_thread_lock = nullptr;
  nt_osm_sleep_lock = nullptr;
}

// A header that claims more than the buffer can hold is cut down to what can have been fetched.
void limit_to_fetched(osm_return* buffer) {
  if (buffer->bytes > OSM_RECORD_BYTES) buffer->bytes = OSM_RECORD_BYTES;
  if (buffer->count > buffer->bytes / SMALLEST_RECORD_BYTES)
    buffer->count = buffer->bytes / SMALLEST_RECORD_BYTES;
}

}  // namespace

int send_osm_command(DWORD command, DWORD p1, DWORD p2, int out_size, void* out) {
  HDC display = the_link.display;
  if (display == nullptr) return 0;
  osm_command block{command, p1, p2};
  return ExtEscape(display, static_cast<int>(OSM_ESCAPE), sizeof(block),
                   reinterpret_cast<LPCSTR>(&block), out_size, static_cast<LPSTR>(out));
}

HWND osm_link_window() { return the_link.window; }

osm_return* osm_link_buffer() { return the_link.display != nullptr ? the_link.buffer : nullptr; }

int OSM_NT_Initilise(osm_return* buffer, int off, HWND window, osm_version* version) {
  the_link.window = window;
  if (off != 0) return OSM_LINK_KEPT_OFF;
  if (the_link.display == nullptr) the_link.display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (the_link.display == nullptr) return OSM_LINK_NO_DISPLAY;
  if (version != nullptr) {
    int result = check_version(version);
    if (result != OSM_LINK_OPEN) return result;
  }
  the_link.buffer = buffer;
  open_records_event();
  send_osm_command(OSM_CMD_INIT, 0, 0, 0, nullptr);
  if (!start_poll_thread()) return OSM_LINK_NO_POLL_THREAD;
  return OSM_LINK_OPEN;
}

int OSM_NT_Close(void) {
  set_running(false);
  // A poll thread waiting for records sees the flag at once.
  if (HANDLE event = records_event.load(); event != nullptr) SetEvent(event);
  bool poll_thread_gone = true;
  if (the_link.poll_thread != nullptr)
    poll_thread_gone = stop_poll_thread();
  else
    close_idle_locks();
  if (poll_thread_gone) close_records_event();
  send_osm_command(OSM_CMD_CLOSE, 0, 0, 0, nullptr);
  release_display();
  return 0;
}

void note_fetched(const uint8_t* records, size_t bytes) {
  note_fetched_batch(records, bytes);
  if (!fetched_batch_repeats()) watch_fetched_paint(records, bytes);
}

bool osm_fetch_records() {
  osm_return* buffer = osm_link_buffer();
  if (buffer == nullptr) return false;
  memset(buffer, 0, OSM_RETURN_HEADER_BYTES);
  if (send_osm_command(OSM_CMD_FETCH, 0, 0, sizeof(osm_return), buffer) <= 0) return false;
  limit_to_fetched(buffer);
  if (buffer->bytes == 0 || osm_struct == nullptr) return true;
  note_fetched(buffer->records, buffer->bytes);
  osm_struct->records_pending = static_cast<uint16_t>(buffer->count);
  osm_struct->message_number = static_cast<uint16_t>(osm_struct->message_number + buffer->count);
  return true;
}

bool record_arrivals_signalled() { return records_event.load() != nullptr; }

void forget_record_arrivals() {
  if (HANDLE event = records_event.load(); event != nullptr) ResetEvent(event);
}

bool await_record_arrival(DWORD ms) {
  HANDLE event = records_event.load();
  return event != nullptr && WaitForSingleObject(event, ms) == WAIT_OBJECT_0;
}

void close_records_event() {
  if (HANDLE event = records_event.exchange(nullptr); event != nullptr) CloseHandle(event);
}
