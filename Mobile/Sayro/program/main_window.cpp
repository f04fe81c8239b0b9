// The hidden main window: the task-switch hot key, the close and quit requests, the
// low-memory warning once per run, the dialog lock of a second start and the page server's
// page events (the page readers register this window).
#include "device_services.h"
#include "library_startup.h"
#include "reader_program.h"
#include "page_channel.h"
#include "qvl_pro_s.h"
#include "reader_links.h"
#include "settings_lifecycle.h"

namespace {

constexpr UINT CLOSEDOWN_STYLE = MB_ICONASTERISK | MB_SETFOREGROUND | MB_TOPMOST;
constexpr UINT LOW_MEMORY_STYLE = MB_ICONASTERISK | MB_TOPMOST;
constexpr UINT TASK_SWITCH_KEY = 9;  // Tab, with Alt

void quit_program() {
  save_settings_at_exit();
  PostQuitMessage(0);
}

void show_low_memory_once() {
  if (program_state().low_memory_shown) return;
  program_state().low_memory_shown = 1;
  MessageBoxW(nullptr, qvlpro_GetPromptW(PROMPT_LOW_MEMORY), qvlpro_GetPromptW(PROMPT_LOW_MEMORY_TITLE),
              LOW_MEMORY_STYLE);
}

void change_dialog_lock(WPARAM wanted) {
  if (wanted == program_state().dialog_lock) return;
  program_state().dialog_lock = static_cast<DWORD>(wanted);
  if (wanted == 1) close_reader_dialogs();
}

}  // namespace

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      RegisterHotKey(window, MAIN_HOT_KEY_TASK_SWITCH, MOD_ALT, TASK_SWITCH_KEY);
      program_state().low_memory_shown = 0;
      return 0;
    case WM_CLOSE:
      interceptor_fail = 0;
      MessageBoxW(nullptr, qvlpro_GetPromptW(PROMPT_CLOSEDOWN), qvlpro_GetPromptW(PROMPT_WARNING_TITLE),
                  CLOSEDOWN_STYLE);
      quit_program();
      return 0;
    case WM_QUIT:
      quit_program();
      return 0;
    case WM_QUERYENDSESSION:
      return 1;
    case WM_ENDSESSION:
    case WM_TIMER:
      return 0;
    case WM_HOTKEY:
      if (static_cast<int>(wparam) == MAIN_HOT_KEY_TASK_SWITCH) device_services().show_task_switcher(1);
      return 0;
    case WM_MAIN_LOW_MEMORY:
      show_low_memory_once();
      return 0;
    case WM_MAIN_DIALOG_LOCK:
      change_dialog_lock(wparam);
      return 0;
    case WM_PAGE_EVENT:
      reader_device_links.take_page_event(lparam, static_cast<DWORD>(GetMessageTime()));
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

int make_main_window() {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = main_window_proc;
  window_class.hInstance = program_state().instance;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = MAIN_WINDOW_CLASS;
  program_state().main_class_atom = RegisterClassW(&window_class);
  if (program_state().main_class_atom == 0) return START_NO_MAIN_WINDOW;
  program_state().main_window =
      CreateWindowExW(0, MAIN_WINDOW_CLASS, u"", WS_DISABLED, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, program_state().instance, nullptr);
  return program_state().main_window != nullptr ? 0 : START_NO_MAIN_WINDOW;
}
