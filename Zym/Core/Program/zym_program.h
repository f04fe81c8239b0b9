// The server program: its one server object, the server window and what it does for the
// clients (attach, detach, notifications), the units' installation, the message texts, the
// driver settings file, start-up and shutdown.
#pragma once

#include "common_block.h"
#include "driver.h"
#include "server_core.h"
#include "unit.h"

constexpr int ZYM_INSTANCE_CHECK_BYTES = 32;
constexpr UINT_PTR ZYM_QUIT_TIMER = 1;
constexpr UINT_PTR ZYM_RELOAD_TIMER = 2;
constexpr UINT ZYM_TIMER_MS = 100;
constexpr int ZYM_IDLE_ROUNDS = 50;
constexpr WPARAM ZYM_COMMAND_CONFIGURE = 40004;
constexpr WPARAM ZYM_COMMAND_QUIT = 40005;
constexpr WPARAM ZYM_SETTING_CHANGE_SCREEN = 0x3002;
constexpr int ZYM_TEXT_INFOBOX = 7;
constexpr int ZYM_TEXT_VERSION = 8;
constexpr int ZYM_TEXT_QUIT_CONFIRM = 9;
constexpr int ZYM_TEXT_CONFIG = 18;
constexpr int ZYM_TEXT_MENU1 = 19;
constexpr int ZYM_TEXT_MENU2 = 20;
constexpr int ZYM_TEXT_QUIT_HEADER = 23;
constexpr int ZYM_TEXT_DRIVER_FAIL = 29;
constexpr int ZYM_TEXT_NOTIFYCLIENT = 14;
constexpr int ZYM_TEXT_CLOSEDRIVER = 15;
constexpr int ZYM_TEXT_PLUGIN = 16;
constexpr int ZYM_TEXT_STAGE2 = 17;
constexpr int ZYM_TEXT_RELOAD = 12;
constexpr int ZYM_TEXT_STAGE1 = 13;
constexpr int ZYM_TEXT_STARTDRIVER = 21;
constexpr int ZYM_PROGRESS_WHAT = 1008;
constexpr int ZYM_PROGRESS_WHICH = 1009;
#define ZYM_LANGUAGE_VALUE u"Language"

struct ZymProgramSwitches {
  bool quit = false;       // "/q"
  bool configure = false;  // "/c"
};

// The server object: one for the program's life.
struct ZymServer {
  HINSTANCE resources = nullptr;  // the module whose dialogs and menus the server shows
  ZymCommonBlockView common;
  bool block_created = false;
  HANDLE semaphore = nullptr;
  HANDLE instance_check = nullptr;
  ZymProgramSwitches switches;
  DWORD platform_major = 0;
  DWORD platform_minor = 0;
  int synth_count = 0;
  int braille_count = 0;
  HWND configuration_dialog = nullptr;
  HWND progress_dialog = nullptr;
  HWND previous_foreground = nullptr;
  DWORD pending_event = 0;
  driver* pending_driver = nullptr;
  int countdown = 30;
  bool prompt_showing = false;
};

ZymServer& zym_program();
// Back to a fresh server object (and a fresh server core).
void zym_reset_program();

struct ZymCommandLine {
  ZymProgramSwitches program;
  ZymSwitches core;
};
// Switches: each text is looked for anywhere in the command line, in either case.
ZymCommandLine zym_parse_switches(const WCHAR* command_line);
void zym_read_switches(const WCHAR* command_line);
// The language number of the message texts: a value under the server's key, 44 by default.
DWORD zym_read_language();
// Writes the texts file when it is missing, then reads the 30 texts from it.
void zym_load_texts(const WCHAR* path);
// The texts file's path for the server's folder and language.
void zym_texts_path(WCHAR (&path)[MAX_PATH]);

// Clients. Attach answers the channel's handle, or 0.
LRESULT zym_attach(DWORD thread_id, DWORD process_id);
void zym_detach(DWORD offset);
// Gives every record found in an existing block a new channel; records without one go.
void zym_reset_found_clients();
// Detaches the records whose client process has ended; the number detached.
int zym_detach_dead_clients();
bool zym_any_client_attached();
void NotifyAllClients(DWORD code, LPARAM lparam);

// Units.
void InstallAllUnits(bool set_enabled);
void zym_delete_all_units();
// The window of synthesiser (or Braille) unit `number` as the server numbered it, or null.
HWND zym_numbered_unit_window(bool synth, DWORD number);
void zym_reinstall_all_units();
// True while some unit is open by a client.
bool zym_units_busy();
// Start-up's units: none with "/c"; otherwise install, and detect when nothing was found.
void zym_install_start_up_units();
void zym_close_down_drivers();

// Writes ZYMDriver.ini from the driver list.
void zym_write_driver_settings();

// The server window.
BOOL zym_register_server_class(HINSTANCE instance);
HWND zym_create_server_window(HINSTANCE instance);
LRESULT CALLBACK zym_server_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The DRIVER_FAIL text with the driver's name in place of its first "%s"; every other
// character of the text is taken as it stands.
void zym_driver_fail_text(const WCHAR* name, WCHAR* out, size_t size);

// Start-up, the message loop and shutdown: the program's whole life; its exit code.
int zym_run_server(HINSTANCE instance, const WCHAR* command_line);
