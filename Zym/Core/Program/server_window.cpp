// The server window: clients' attach and detach, configuration requests, driver events with
// the hardware-change procedure, pings, quitting and the timers that wait for idle units.
#include "zym_program.h"

#include "debug_print.h"
#include "zym_program_dialogs.h"

namespace {

constexpr int FAIL_TEXT_CHARS = 256;
constexpr DWORD CONTROL_DETECT = 1;

void set_progress_line(int line, const WCHAR* text) {
  HWND progress = zym_program().progress_dialog;
  if (progress != nullptr) SetDlgItemTextW(progress, line, text);
}

HWND dialog_owner() {
  ZymServer& server = zym_program();
  return server.configuration_dialog != nullptr ? server.configuration_dialog
                                                : zym_server().window;
}

void refresh_configuration() {
  ZymServerCore& core = zym_server();
  if (core.refresh_configuration != nullptr) core.refresh_configuration();
}

// A unit's configuration goes to the server's own unit window of that number, never to a
// window word of the common block, which any client can write.
void configure_unit(bool synth, LPARAM number) {
  if (number < static_cast<LPARAM>(ZYM_FIRST_UNIT) || number > static_cast<LPARAM>(ZYM_LAST_UNIT))
    return;
  HWND unit = zym_numbered_unit_window(synth, static_cast<DWORD>(number));
  WPARAM kind = synth ? ZYM_CONFIG_SYNTH_DRIVER : ZYM_CONFIG_BRAILLE_DRIVER;
  if (unit != nullptr) PostMessageW(unit, WM_ZYM_CONFIG, kind, UNIT_CONFIGURE_LPARAM);
}

LRESULT configuration_request(WPARAM code, LPARAM lparam) {
  zym_debug_print(u"Configuration Request...\n");
  ZymServer& server = zym_program();
  switch (code) {
    case ZYM_CONFIG_SYNTH_COUNT:
      return server.synth_count;
    case ZYM_CONFIG_BRAILLE_COUNT:
      return server.braille_count;
    case ZYM_CONFIG_DIALOG:
      zym_open_configuration_dialog();
      return 0;
    case ZYM_CONFIG_SYNTH_DRIVER:
      configure_unit(true, lparam);
      return 0;
    case ZYM_CONFIG_BRAILLE_DRIVER:
      configure_unit(false, lparam);
      return 0;
    default:
      return 0;
  }
}

// Code 4: the driver crashed too often; its units go and the user is told.
void driver_disabled(driver* owner) {
  owner->mark_type(DRIVER_TYPE_CRASHED);
  zym_reinstall_all_units();
  WCHAR text[FAIL_TEXT_CHARS];
  zym_driver_fail_text(owner->display_name(), text, FAIL_TEXT_CHARS);
  MessageBoxW(zym_server().window, text, u"ZYM Error", MB_OK | MB_ICONSTOP);
}

// The first question of a hardware change; false when the user did not agree.
bool hardware_change_agreed() {
  ZymServer& server = zym_program();
  if (server.prompt_showing) return false;
  server.prompt_showing = true;
  int answer = MessageBoxW(server.configuration_dialog, zym_server_text(ZYM_TEXT_RELOAD),
                           zym_server_text(ZYM_TEXT_STAGE1),
                           MB_OKCANCEL | MB_ICONEXCLAMATION);
  server.prompt_showing = false;
  return answer == IDOK;
}

// Codes 1 to 3: the clients let go of the units first; timer 2 finishes the event.
void start_driver_event(DWORD code, driver* owner) {
  ZymServer& server = zym_program();
  if (server.progress_dialog != nullptr) return;
  server.previous_foreground = GetForegroundWindow();
  if (code == 3 && !hardware_change_agreed()) return;
  server.progress_dialog = zym_create_progress_dialog(dialog_owner());
  set_progress_line(ZYM_PROGRESS_WHAT, zym_server_text(ZYM_TEXT_NOTIFYCLIENT));
  set_progress_line(ZYM_PROGRESS_WHICH, u"");
  if (server.progress_dialog != nullptr) ShowWindow(server.progress_dialog, SW_SHOW);
  NotifyAllClients(ZYM_NOTIFY_DRIVERS_DOWN, 0);
  server.countdown = ZYM_IDLE_ROUNDS;
  server.pending_event = code;
  server.pending_driver = owner;
  SetTimer(zym_server().window, ZYM_RELOAD_TIMER, ZYM_TIMER_MS, nullptr);
}

bool is_listed_driver(driver* candidate) {
  bool listed = false;
  for_each_node<driver>(zym_server().drivers, [&](driver* owner) {
    if (owner == candidate) listed = true;
  });
  return listed;
}

// A hardware change (3) concerns every driver and may name none; the other events need a
// listed driver.
LRESULT driver_event(DWORD code, driver* owner) {
  if (code == 3) start_driver_event(code, nullptr);
  else if (!is_listed_driver(owner)) return 0;
  else if (code == 4) driver_disabled(owner);
  else if (code == 1 || code == 2) start_driver_event(code, owner);
  return 0;
}

void close_down(driver* owner) {
  if (!owner->loaded()) return;
  set_progress_line(ZYM_PROGRESS_WHICH, owner->display_name());
  if (owner->is_synth()) owner->SyndCloseDown();
  if (owner->is_braille()) owner->BrldCloseDown();
}

void initialise_again(driver* owner) {
  set_progress_line(ZYM_PROGRESS_WHICH, owner->display_name());
  HWND progress = zym_program().progress_dialog;
  if (progress != nullptr) UpdateWindow(progress);
  if (!owner->loaded()) {
    owner->Load();
    return;
  }
  zym_debug_print(u"initializing (%s)\n", owner->short_name());
  if (owner->is_synth()) owner->SyndInitialise(owner->registry_key(), 0);
  if (owner->is_braille()) owner->BrldInitialise(owner->registry_key(), 0);
}

void ask_to_detect(driver* owner) {
  if (!owner->loaded()) return;
  zym_debug_print(u"calling detection (%s)\n", owner->short_name());
  if (owner->is_synth()) owner->SyndControl(CONTROL_DETECT);
  if (owner->is_braille()) owner->BrldControl(CONTROL_DETECT);
}

void finish_driver_event(DWORD code, driver* owner) {
  ZymServer& server = zym_program();
  zym_delete_all_units();
  set_progress_line(ZYM_PROGRESS_WHAT, zym_server_text(ZYM_TEXT_CLOSEDRIVER));
  if (code == 3) {
    for_each_node<driver>(zym_server().drivers, close_down);
    MessageBoxW(server.progress_dialog, zym_server_text(ZYM_TEXT_PLUGIN),
                zym_server_text(ZYM_TEXT_STAGE2), MB_OK | MB_ICONINFORMATION);
  } else if (owner != nullptr) {
    close_down(owner);
  }
  refresh_configuration();
  if (server.progress_dialog != nullptr) SetForegroundWindow(server.progress_dialog);
  set_progress_line(ZYM_PROGRESS_WHAT, zym_server_text(ZYM_TEXT_STARTDRIVER));
  if (code == 3) {
    for_each_node<driver>(zym_server().drivers, initialise_again);
    for_each_node<driver>(zym_server().drivers, ask_to_detect);
  } else if (owner != nullptr && owner->loaded()) {
    initialise_again(owner);
    if (code == 1) ask_to_detect(owner);
  }
  InstallAllUnits(true);
  if (server.progress_dialog != nullptr) DestroyWindow(server.progress_dialog);
  server.progress_dialog = nullptr;
  NotifyAllClients(ZYM_NOTIFY_DRIVERS_BACK, 0);
  if (server.previous_foreground != nullptr) SetForegroundWindow(server.previous_foreground);
}

void countdown_tick(HWND window, UINT_PTR timer) {
  ZymServer& server = zym_program();
  if (zym_units_busy() && --server.countdown > 0) return;
  KillTimer(window, timer);
  if (timer == ZYM_QUIT_TIMER) {
    PostQuitMessage(0);
    return;
  }
  DWORD code = server.pending_event;
  driver* owner = server.pending_driver;
  server.pending_event = 0;
  server.pending_driver = nullptr;
  finish_driver_event(code, owner);
}

// A quit request is refused while a client is attached (after records of ended processes
// have been let go); answers 1 when refused.
LRESULT quit(bool request) {
  zym_close_configuration_dialog();
  if (request) {
    zym_detach_dead_clients();
    if (zym_any_client_attached()) return 1;
  }
  NotifyAllClients(ZYM_NOTIFY_SERVER_QUITS, 0);
  zym_program().countdown = ZYM_IDLE_ROUNDS;
  SetTimer(zym_server().window, ZYM_QUIT_TIMER, ZYM_TIMER_MS, nullptr);
  return 0;
}

LRESULT command(HWND window, WPARAM id, LPARAM lparam) {
  if (LOWORD(id) == ZYM_COMMAND_CONFIGURE) {
    PostMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
  } else if (LOWORD(id) == ZYM_COMMAND_QUIT) {
    bool ask = lparam == 0 && zym_any_client_attached();
    if (!ask || zym_quit_question_agrees()) PostMessageW(window, WM_ZYM_QUIT, 0, 0);
  }
  return 0;
}

void setting_change(HWND window, WPARAM setting) {
  if (setting != ZYM_SETTING_CHANGE_SCREEN || zym_program().configuration_dialog == nullptr)
    return;
  zym_destroy_configuration_dialog();
  PostMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
}

}  // namespace

LRESULT CALLBACK zym_server_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ZYM_ATTACH:
      return zym_attach(static_cast<DWORD>(wparam), static_cast<DWORD>(lparam));
    case WM_ZYM_DETACH:
      zym_detach(static_cast<DWORD>(lparam));
      return 0;
    case WM_ZYM_CONFIG:
      return configuration_request(wparam, lparam);
    case WM_ZYM_DRIVER_EVENT:
      return driver_event(static_cast<DWORD>(wparam), reinterpret_cast<driver*>(lparam));
    case WM_ZYM_TRAY:
      return zym_tray_message(wparam, lparam);
    case WM_ZYM_PING:
      return ZYM_PROTOCOL_BUILD;
    case WM_ZYM_QUIT_REQUEST:
      return quit(true);
    case WM_ZYM_QUIT:
      return quit(false);
    case WM_COMMAND:
      return command(window, wparam, lparam);
    case WM_TIMER:
      if (wparam == ZYM_QUIT_TIMER || wparam == ZYM_RELOAD_TIMER) countdown_tick(window, wparam);
      return 0;
    case WM_SETTINGCHANGE:
      setting_change(window, wparam);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

BOOL zym_register_server_class(HINSTANCE instance) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = zym_server_window_proc;
  window_class.hInstance = instance;
  window_class.lpszClassName = ZYM_SERVER_CLASS;
  return RegisterClassW(&window_class) != 0;
}

HWND zym_create_server_window(HINSTANCE instance) {
  return CreateWindowExW(0, ZYM_SERVER_CLASS, ZYM_SERVER_TITLE, WS_CAPTION, 20, 0, 200, 20,
                         nullptr, nullptr, instance, nullptr);
}
