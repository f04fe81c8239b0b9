// The detection side's start and stop: the locks, the model's buffers, the detection thread
// and its window, the interceptor check and the link to the model, the system colours and
// the agents; and, at the end, the same taken down in reverse.
#include "library_startup.h"

#include <agent_messages.h>
#include <compatibility.h>
#include <rop_classes.h>

#include <vector>

#include "agent_client.h"
#include "control_messages.h"
#include "detection_lock.h"
#include "detection_thread.h"
#include "install_routines.h"
#include "interceptor_loading.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "osm_handler.h"
#include "shape_detector.h"
#include "situation.h"
#include "structure_stream.h"
#include "system_colours.h"
#include "work_keys.h"

extern "C" {
DWORD interceptor_fail = 0;
DWORD interceptor_ok = 0;
DWORD interceptor_build = 0;
DWORD end_session = 0;
}

namespace {

constexpr DWORD first_wait_ms = 1000;
constexpr DWORD wait_step_ms = 100;
constexpr int shutdown_rounds = 100;
constexpr UINT whole_screen_redraw = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW;

struct DetectionSide {
  UINT accessibility_message = 0;
  DWORD stopping = 0;
  DWORD thread_id = 0;
  HANDLE thread = nullptr;
  int client_mode = 0;
  int startup_code = 0;
  WORD dialog_unit_x = 0;
  WORD dialog_unit_y = 0;
};
DetectionSide side;

int library_is_stopping() { return side.stopping != 0 ? 1 : 0; }

void install_thread_links() {
  install_agent_client_links();
  DETECTION_THREAD_LINKS links = detection_thread_links();
  links.library_stopping = library_is_stopping;
  links.key_statistics = report_command_key;
  links.system_colours_changed = on_system_colour_change;
  links.detection_step = detect_situation;
  set_detection_thread_links(&links);
  // The shape detector takes the colour change too, and the snapshot; the stream writes it.
  install_shape_detector_links();
  install_structure_stream_link();
}

void dispatch_own_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool thread_still_running() {
  DWORD code = 0;
  return side.thread != nullptr && GetExitCodeThread(side.thread, &code) && code == STILL_ACTIVE;
}

void open_locks_and_keys() {
  open_detect_lock(0);
  DetectOSMSemaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  Sit_workkeys.open();
  LONG units = GetDialogBaseUnits();
  side.dialog_unit_x = LOWORD(units);
  side.dialog_unit_y = HIWORD(units);
  load_system_colours();
}

void close_locks() {
  close_detect_lock();
  if (DetectOSMSemaphore != nullptr) CloseHandle(DetectOSMSemaphore);
  DetectOSMSemaphore = nullptr;
}

// Waits for the detection window while dispatching this thread's messages; 0 once it exists.
int wait_for_detection_window() {
  Sleep(first_wait_ms);
  for (DWORD waited = first_wait_ms; ReceiveWnd == nullptr; waited += wait_step_ms) {
    bool running = thread_still_running();
    Sleep(wait_step_ms);
    dispatch_own_messages();
    if (ReceiveWnd != nullptr) break;
    // The thread reports no code of its own: an early end must still keep the reader from
    // starting without a detection window.
    if (!running) return side.startup_code != 0 ? side.startup_code : OSM_STARTUP_THREAD_ENDED;
    if (waited >= OSM_STARTUP_WINDOW_WAIT_MS) return OSM_STARTUP_NO_WINDOW_YET;
  }
  return 0;
}

// The least significant word of the interceptor file's version; 0 when it has none.
DWORD interceptor_file_build(const WCHAR* path) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) return 0;
  std::vector<BYTE> data(size);
  void* value = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoW(path, handle, size, data.data()) ||
      !VerQueryValueW(data.data(), TEXT("\\"), &value, &length) || value == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO))
    return 0;
  return LOWORD(static_cast<VS_FIXEDFILEINFO*>(value)->dwFileVersionLS);
}

bool interceptor_missing_or_old() {
  WCHAR path[MAX_PATH];
  if (!interceptor_path(path, MAX_PATH) || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return true;
  return interceptor_file_build(path) < INTERCEPTOR_FIRST_GOOD_BUILD;
}

// Opens the link to the interceptor and judges its answer; 0, or the link's code that ends
// the start.
int open_interceptor_link() {
  osm_version answer = {};
  int result = osm_nt_initilise(static_cast<int>(interceptor_fail), ReceiveWnd, &answer);
  interceptor_build = answer.version;
  switch (result) {
    case OSM_LINK_OPEN:
      interceptor_ok = 1;
      break;
    case OSM_LINK_NO_VERSION:
      if (interceptor_missing_or_old()) interceptor_fail = INTERCEPTOR_MISSING_OR_OLD;
      break;
    case OSM_LINK_OLD_INTERCEPTOR:
      interceptor_fail = INTERCEPTOR_MISSING_OR_OLD;
      break;
    case 203: case 205: case 206: case 207: case 208: case 209:
      break;
    default:
      return result;
  }
  if (interceptor_fail == INTERCEPTOR_GOOD && result != OSM_LINK_OPEN) interceptor_fail = INTERCEPTOR_NOT_WORKING;
  return 0;
}

void tell_the_model_and_the_agents() {
  restore_system_colours();
  ce_RedrawWindow(nullptr, nullptr, nullptr, whole_screen_redraw);
  report_system_colours();
  set_hook_requester(side.thread_id);
  PostThreadMessageW(side.thread_id, WM_HOOK_UP, 0, 0);
}

int start_detection_thread() {
  side.startup_code = 0;
  side.thread = CreateThread(nullptr, 0, detection_thread, nullptr, 0, &side.thread_id);
  if (side.thread == nullptr) {
    side.thread_id = 0;
    return OSM_STARTUP_NO_THREAD;
  }
  return wait_for_detection_window();
}

// Asks the detection thread to leave its loop, for at most 100 rounds; true when it ended.
bool stop_detection_thread() {
  side.stopping = 1;
  for (int round = 0; round < shutdown_rounds && thread_still_running(); ++round) {
    if (ReceiveWnd != nullptr) PostMessageW(ReceiveWnd, WM_QUIT, 0, 0);
    Sleep(wait_step_ms);
    Sleep(1);
    dispatch_own_messages();
  }
  return !thread_still_running();
}

}  // namespace

extern "C" int osm_startup(WCHAR* path, WCHAR* path2, int (*)(void), long x, long y, int client_mode) {
  side.client_mode = client_mode;
  open_locks_and_keys();
  if (client_mode != 0) {
    build_rop_class_table();
    side.stopping = 0;
    side.startup_code = 0;
    return osm_init_buffers(path, path2, &sysc, 1);
  }
  agent_client_start();
  set_control_message_sender(send_control_message_through_agent);
  install_thread_links();
  side.accessibility_message = RegisterWindowMessageW(TEXT("GDI+ Accessibility"));
  side.stopping = 0;
  build_rop_class_table();
  if (int result = osm_init_buffers(path, path2, &sysc, 0)) return result;
  if (int result = start_detection_thread()) return result;
  osm_init(static_cast<int>(reinterpret_cast<uintptr_t>(ReceiveWnd)), x, y);
  check_and_load_interceptor();
  if (int result = open_interceptor_link()) return result;
  tell_the_model_and_the_agents();
  if (!video_intercepted()) SendMessageW(ReceiveWnd, WM_OSM_START_REDETECT_TIMER, STARTUP_REDETECT_MS, 0);
  return 0;
}

extern "C" void osm_shutdown(void) {
  if (side.thread == nullptr) {
    if (side.client_mode != 0) osm_close_buffers();
    close_detect_lock();
    return;
  }
  osm_close();
  unload_interceptor(graphics_process_id());
  set_hook_requester(0);
  // A thread whose window is already gone is ending: it gets the same bounded wait.
  bool ended = stop_detection_thread();
  if (ended) {
    forget_detection_thread_state();
  } else {
    // The thread may hold the detection lock, the model's lock or a heap's lock: ending it
    // would leave them held for good, so it is left to finish on its own.
    use_check_log();
    install_log("detection thread %lu still running at shutdown - left\n", side.thread_id);
  }
  CloseHandle(side.thread);
  side.thread = nullptr;
  side.thread_id = 0;
  set_control_message_sender(nullptr);
  agent_client_shutdown();
  window_scan(0x20000000);
  osm_close_buffers();
  close_locks();
}

extern "C" int fast_user_switch_osm_reinit(void) {
  return osm_nt_initilise(static_cast<int>(interceptor_fail), ReceiveWnd, nullptr);
}

extern "C" int video_intercepted(void) { return OSM_NT_running ? 1 : 0; }

extern "C" int correct_smartphone_interceptor(void) {
  HDC probe = CreateDCW(INSTALL_PROBE_DRIVER_FILE, nullptr, nullptr, nullptr);
  bool read = false;
  for (int attempt = 0; attempt < 9 && !(read = install_read_probe_record()); ++attempt) Sleep(1000);
  if (probe != nullptr) DeleteDC(probe);
  use_check_log();
  if (read) install_log("%s\n", INSTALL_PROBE_DRIVER);
  else install_log("%s failed - Error.\n", INSTALL_PROBE_DRIVER);
  return read ? 1 : 0;
}
