// The reader's start and stop: the reader window, COM, the links to the speech server, the
// model and the message monitor, and the hook thread that owns the keyboard hook; the
// close-down of the window and the release of the reader's data.
#include <atomic>
#include <cstring>
#include <new>

#include <objbase.h>

#include "agent_client.h"
#include "applications.h"
#include "atlas_lists.h"
#include "char_tables.h"
#include "detection_lock.h"
#include "detection_thread.h"
#include "levels.h"
#include "library_startup.h"
#include "reader_program.h"
#include "model_root.h"
#include "osm_handler.h"
#include "output_atlas.h"
#include "page_client.h"
#include "qvl_pro_s.h"
#include "keyboard_modes.h"
#include "qvlwinhk.h"
#include "reader_windows.h"
#include "settings_files.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_start_calls.h"
#include "reader_state.h"
#include "reader_window.h"
#include "remote_link.h"
#include "settings_lifecycle.h"
#include "situation.h"
#include "speech_server_link.h"
#include "synth_params.h"
#include "system_info.h"
#include "thread_wrapper.h"

struct HOOK_THREAD_CONTROL {
  WINHOOK_SIT** sit;
  DWORD* extra_word;
  DWORD mode;
  DWORD index;
  std::atomic<int> running;
  std::atomic<int> result;
  std::atomic<int> stop;
  HANDLE handle;
  DWORD id;
};

namespace {

constexpr DWORD HOOK_MODE = 3;
constexpr int HOOK_POLLS = 100;
constexpr int HOOK_STOP_POLLS = 99;
constexpr DWORD HOOK_POLL_MS = 10;
constexpr DWORD HOOK_THREAD_END_WAIT_MS = 3000;
constexpr int REMOTE_PORT = 49200;
constexpr DWORD REMOTE_START_WAIT_MS = 3000;
constexpr DWORD SCAN_START = 0x10000000;
constexpr DWORD SCAN_STOP = 0x20000000;
constexpr DWORD ATLAS_FLAG_STOP_SERVER = 8;
constexpr int COMMON_CONTROLS_INIT_ORDINAL = 1;
constexpr DWORD COMMON_CONTROLS_SIZE = 8;
constexpr DWORD COMMON_CONTROLS_CLASSES = 0x2000;

ATOM reader_class_atom = 0;
DWORD hook_extra_word = 0;
HOOK_THREAD_CONTROL hook_control;
// The foreground situation the library reads while no hook runs.
WINHOOK_SIT winhook_sit_zero = {};

void make_message_queue() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

int register_reader_class() {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = reader_window_proc;
  window_class.hInstance = program_state().instance;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = READER_WINDOW_CLASS;
  reader_class_atom = RegisterClassW(&window_class);
  return reader_class_atom != 0 ? 0 : READER_START_NO_CLASS;
}

int make_reader_window() {
  reader_windows.reader_window = CreateWindowExW(0, READER_WINDOW_CLASS, u"", 0, 0, 0, 100, 100, nullptr,
                                                 nullptr, program_state().instance, nullptr);
  return reader_windows.reader_window != nullptr ? 0 : READER_START_NO_WINDOW;
}

struct COMMON_CONTROLS_INIT {
  DWORD size;
  DWORD classes;
};
typedef void (*INIT_COMMON_CONTROLS)();
typedef BOOL (*INIT_COMMON_CONTROLS_EX)(const COMMON_CONTROLS_INIT*);

void init_common_controls() {
  HMODULE controls = LoadLibraryW(u"commctrl.dll");
  if (controls != nullptr) {
    auto init = reinterpret_cast<INIT_COMMON_CONTROLS>(
        GetProcAddressW(controls, reinterpret_cast<LPCWSTR>(COMMON_CONTROLS_INIT_ORDINAL)));
    if (init != nullptr) init();
  }
  HMODULE controls32 = LoadLibraryW(u"comctl32.dll");
  if (controls32 == nullptr) return;
  auto init_ex = reinterpret_cast<INIT_COMMON_CONTROLS_EX>(GetProcAddressW(controls32, u"InitCommonControlsEx"));
  COMMON_CONTROLS_INIT classes = {COMMON_CONTROLS_SIZE, COMMON_CONTROLS_CLASSES};
  if (init_ex != nullptr) init_ex(&classes);
  FreeLibrary(controls32);
}

void link_speech_and_model() {
  speech_start_result = start_speech(reader_windows.reader_window);
  reader_device_links.read_screen_scale();
  load_voices_ini(reader_windows.reader_window);
  refresh_hotkey_tables();
  // The first mode change builds the dynamic lists too: the hook matches nothing without them.
  update_hotkeys_mode();
  Sleep(0);
  ReaderWnd = reader_windows.reader_window;
  reader_start_calls.set_reader(reader_windows.reader_window);
  connect_osm_to_winhook(ReceiveWnd);
  make_message_queue();
  winhook_qvl_systeminfo = qvl_systeminfo;
}

// Starts the hook thread and waits for its verdict: 0, or a reader-start code.
int start_hook_thread() {
  hook_control.sit = reinterpret_cast<WINHOOK_SIT**>(&winhook_sit);
  hook_control.extra_word = &hook_extra_word;
  hook_control.mode = HOOK_MODE;
  hook_control.index = 0;
  hook_control.running.store(0, std::memory_order_release);
  hook_control.result.store(0, std::memory_order_release);
  hook_control.stop.store(0, std::memory_order_release);
  hook_control.handle = create_thread(hook_thread, &hook_control.id, &hook_control);
  if (hook_control.handle == nullptr) {
    hook_control.id = 0;
    return READER_START_HOOK_THREAD;
  }
  SetThreadPriority(hook_control.handle, THREAD_PRIORITY_HIGHEST);
  for (int poll = 0; poll < HOOK_POLLS && !hook_control.running.load(std::memory_order_acquire); ++poll) {
    if (hook_control.result.load(std::memory_order_acquire) != 0) break;
    Sleep(HOOK_POLL_MS);
  }
  if (hook_control.running.load(std::memory_order_acquire)) return 0;
  int result = hook_control.result.load(std::memory_order_acquire);
  return 30 + (result != 0 ? result : 1);
}

void start_remote_training() {
  if (!program_state().remote_train) return;
  StartRemoteServer(REMOTE_PORT);
  unsigned long error = 0;
  RemoteServerError(&error, REMOTE_START_WAIT_MS);
}

void settle_panel(ReaderSettings* settings) {
  if (settings == nullptr) return;
  settings->global.panel_menubar_only = 0;
  if (settings->global.panel_startup == 2) settings->global.panel_startup = 0;
  settings->global.panel_hides_when_minimized = 1;
}

// Stops the hook thread: the stop flag and a message wake its loop; it is waited for (bounded)
// before the hook state goes, so that its Close_winhook never meets the teardown.
void stop_hook_thread() {
  if (hook_control.handle == nullptr) return;
  hook_control.result.store(0, std::memory_order_release);
  hook_control.stop.store(1, std::memory_order_release);
  PostThreadMessageW(hook_control.id, WM_USER, 0, 0);
  for (int poll = 0; poll < HOOK_STOP_POLLS && hook_control.running.load(std::memory_order_acquire); ++poll)
    Sleep(HOOK_POLL_MS);
  WaitForSingleObject(hook_control.handle, HOOK_THREAD_END_WAIT_MS);
  CloseHandle(hook_control.handle);
  hook_control.handle = nullptr;
  hook_control.id = 0;
}

void stop_detection_side() {
  if (ReceiveWnd == nullptr || reader_quit_flag != 0) return;
  detect_lock();
  reader_quit_flag = 1;
  detect_unlock();
}

bool stop_speech_server_too() {
  return program_state().reboot_at_exit || end_session ||
         (reader_settings != nullptr && (reader_settings->global.atlas_flags & ATLAS_FLAG_STOP_SERVER) != 0);
}

void end_speech_and_settings() {
  if (reader_settings == nullptr) return;
  bool stop_server = stop_speech_server_too();
  settings_shutdown();
  stop_speech();
  close_synth();
  end_speech(stop_server);
}

void release_reader_tables() {
  delete reader_char_tables;
  reader_char_tables = nullptr;
  delete reader_style_table;
  reader_style_table = nullptr;
  delete reader_level_table;
  reader_level_table = nullptr;
}

}  // namespace

DWORD WINAPI hook_thread(void* control_word) {
  HOOK_THREAD_CONTROL* control = static_cast<HOOK_THREAD_CONTROL*>(control_word);
  make_message_queue();
  int result = reader_start_calls.init_winhook(control->sit, control->extra_word, control->mode, control->index);
  if (result == 0) {
    control->running.store(1, std::memory_order_release);
    MSG message;
    while (!control->stop.load(std::memory_order_acquire) && GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
    result = reader_start_calls.close_winhook(control->index);
    control->running.store(0, std::memory_order_release);
  }
  control->result.store(result, std::memory_order_release);
  return 0;
}

DWORD hook_thread_id() { return hook_control.id; }

int reader_start() {
  if (reader_windows.reader_window != nullptr || com_started || reader_class_atom != 0)
    return READER_START_RUNNING;
  reader_start_calls.close_winhook(0);
  ReaderWnd = nullptr;
  HRESULT com = CoInitializeEx(nullptr, 0);
  if (com != S_OK && com != S_FALSE) {
    com_started = 0;
    return READER_START_NO_COM;
  }
  com_started = 1;
  SetThreadPriority(ReaderThreadHandle, THREAD_PRIORITY_HIGHEST);
  if (register_reader_class() != 0) return READER_START_NO_CLASS;
  if (make_reader_window() != 0) return READER_START_NO_WINDOW;
  init_common_controls();
  link_speech_and_model();
  int hook = start_hook_thread();
  if (hook != 0) return hook;
  start_remote_training();
  window_scan(SCAN_START);
  int api = reader_settings_links.api32_open();
  if (api != 0) return READER_START_SETTINGS_API + api;
  reader_device_links.magnifier_start(0);
  settle_panel(reader_settings);
  settle_panel(dialog_settings);
  PostMessageW(reader_windows.reader_window, WM_READER_READY, 0, 0);
  return 0;
}

void reader_stop() {
  stop_detection_side();
  reader_situation_links.delete_kept_control_readers();
  reader_situation_links.release_reader_situations();
  close_hook_threads(0);
  stop_hook_thread();
  hook_control.index = 0;
  winhook_sit = &winhook_sit_zero;
  SetThreadPriority(ReaderThreadHandle, THREAD_PRIORITY_NORMAL);
  reader_command_links.set_reader_mode_bits(READER_MODE_HOT_KEYS_OFF, 0);
  window_scan(SCAN_STOP);
  reader_ready = 0;
  reader_device_links.magnifier_stop();
  reader_start_calls.set_reader(nullptr);
  ReaderWnd = nullptr;
  save_settings_at_exit();
  reader_device_links.restore_system_tweaks(static_cast<int>(end_session));
  reader_settings_links.api32_close();
  close_reader_page_channel();
  end_speech_and_settings();
  reader_command_links.free_last_output();
  DWORD remote = RemoteServerStatus();
  if (remote == 1 || remote == 2) StopRemoteServer();
  ReaderWnd = nullptr;
}

void reader_window_close() {
  if (end_session) return;
  reader_device_links.release_screen_scale();
  reader_stop();
  if (reader_windows.reader_window != nullptr) DestroyWindow(reader_windows.reader_window);
  reader_windows.reader_window = nullptr;
  if (reader_class_atom != 0) UnregisterClassW(READER_WINDOW_CLASS, program_state().instance);
  reader_class_atom = 0;
}

void reader_closedown() {
  osm_shutdown();
  detect_close();
  reader_command_links.hotkey_closedown();
  reader_release_data();
}

void reader_release_data() {
  delete_atlas_list();
  delete_output_atlases();
  reader_situation_links.release_reader_situations();
  process_cleanup();
  Close_model();
  free_param_values();
  free_param_table();
  // What is still held is released without writing: the final save is the stop's.
  saving_closed = 1;
  if (reader_settings != nullptr || dialog_settings != nullptr) settings_shutdown();
  qvlpro_DeletePrompts();
  release_reader_tables();
  reader_command_links.hotkey_closedown();
}

void release_com_flag() { com_started = 0; }

DWORD local_send_request(DWORD word1, DWORD word2, DWORD word3, DWORD word4, DWORD word5, DWORD word6,
                         DWORD word7, DWORD word8, DWORD word9, int flag) {
  DWORD words[11] = {0, ReaderThreadId, word1, word2, word3, word4, word5, word6, word7, word8, word9};
  local_smessage request;
  static_assert(sizeof(request) == sizeof(words), "the request's eleven words");
  memcpy(&request, words, sizeof request);
  local_SendMessage(&request, flag);
  return request.done;
}

namespace {
// The reading of areas installs its speaker; until then nothing is said for an area.
WCHAR* (*area_text_speaker)(Area* area) = nullptr;
}  // namespace

void set_area_text_speaker(WCHAR* (*speaker)(Area* area)) { area_text_speaker = speaker; }

WCHAR* spoken_text_of_area(Area* area) {
  return area_text_speaker != nullptr ? area_text_speaker(area) : nullptr;
}
