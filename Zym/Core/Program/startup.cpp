// The server program's life: start-up, the message loop and shutdown.
#include "zym_program.h"

#include "debug_print.h"
#include "file_paths.h"
#include "zym_program_dialogs.h"

namespace {

constexpr int SECOND_INSTANCE_LOOKS = 31;
constexpr DWORD SECOND_INSTANCE_WAIT_MS = 300;
constexpr DWORD LAST_WAIT_MS = 100;
constexpr const WCHAR* MAPPING_ERROR = u"Error creating file mapping object mapping";

ZymServer program;

void note_folder(HINSTANCE instance) {
  WCHAR path[MAX_PATH];
  if (GetModuleFileNameW(instance, path, MAX_PATH) == 0) path[0] = 0;
  split_path(path, nullptr, zym_server().folder, nullptr, nullptr);
}

HWND running_server() { return FindWindowW(ZYM_SERVER_CLASS, ZYM_SERVER_TITLE); }

// A second instance passes "/c" and "/q" on to the running server.
void forward_to_running_server(const ZymCommandLine& switches) {
  HWND running = running_server();
  if (running == nullptr) return;
  if (switches.program.configure) PostMessageW(running, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
  if (!switches.program.quit) return;
  PostMessageW(running, WM_COMMAND, ZYM_COMMAND_QUIT, switches.core.silent ? 1 : 0);
  for (int look = 0; look < SECOND_INSTANCE_LOOKS; ++look) {
    Sleep(SECOND_INSTANCE_WAIT_MS);
    if (running_server() == nullptr) break;
  }
  Sleep(LAST_WAIT_MS);
}

void mapping_error() { MessageBoxW(nullptr, MAPPING_ERROR, u"ZYM Error", MB_OK); }

// The single-instance mapping of a first instance; null for a second one, which has passed
// its switches on. It touches no state of the server object: a second instance must leave
// the running server's alone.
HANDLE check_single_instance(const ZymCommandLine& switches) {
  HANDLE check = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    ZYM_INSTANCE_CHECK_BYTES, ZYM_INSTANCE_CHECK_NAME);
  if (check == nullptr) {
    mapping_error();
    return nullptr;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    forward_to_running_server(switches);
    CloseHandle(check);
    return nullptr;
  }
  return check;
}

bool open_block() {
  if (zym_open_common_block(program.common, &program.block_created) != 0) return false;
  zym_server().block = program.common.block;
  program.semaphore = zym_open_semaphore();
  zym_server().semaphore = program.semaphore;
  return true;
}

void note_platform_version() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version)) return;
  program.platform_major = version.dwMajorVersion;
  program.platform_minor = version.dwMinorVersion;
}

void load_texts() {
  zym_debug_print(u"Reading Registry Entries\n");
  zym_server().language = zym_read_language();
  zym_debug_print(u"Loading prompts\n");
  WCHAR path[MAX_PATH];
  zym_texts_path(path);
  zym_load_texts(path);
}

void find_drivers() {
  zym_debug_print(u"Searching for .sdi files\n");
  SearchDriverFiles();
  zym_debug_print(u"finished search for drivers - resetting clients (if any)\n");
  if (!program.block_created) zym_reset_found_clients();
  zym_debug_print(u"finished resetting clients\n");
}

void close_block() {
  if (program.common.block != nullptr) program.common.block->server_window = nullptr;
  zym_close_common_block(program.common);
  zym_server().block = nullptr;
}

void run_message_loop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    HWND dialog = program.configuration_dialog;
    if (dialog != nullptr && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void shut_down(HINSTANCE instance) {
  zym_debug_print(u"Server closing...\n");
  zym_remove_tray_icon();
  ZymServerCore& core = zym_server();
  if (core.window != nullptr) DestroyWindow(core.window);
  core.window = nullptr;
  program.common.block->server_window = nullptr;
  zym_unregister_unit_class(instance);
  UnregisterClassW(ZYM_SERVER_CLASS, instance);
  zym_delete_all_units();
  if (program.semaphore != nullptr) CloseHandle(program.semaphore);
  program.semaphore = nullptr;
  zym_server().semaphore = nullptr;
  zym_close_down_drivers();
  close_block();
  zym_debug_print(u"Stopped ZYM\n");
}

// Steps from the common block to the server window; false ends the program with `exit_code`.
bool start_serving(HINSTANCE instance, int& exit_code) {
  zym_debug_print(u"Started ZYM\n");
  if (!open_block()) {
    mapping_error();
    exit_code = 1;
    return false;
  }
  if (!zym_register_unit_class(instance) || !zym_register_server_class(instance)) {
    close_block();
    exit_code = 1;
    return false;
  }
  note_platform_version();
  load_texts();
  find_drivers();
  zym_install_start_up_units();
  HWND window = zym_create_server_window(instance);
  if (window == nullptr) {
    MessageBoxW(nullptr, u"CreateWindow() failed", u"ZYM startup problem!", MB_OK | MB_ICONSTOP);
    close_block();
    exit_code = 1;
    return false;
  }
  zym_server().window = window;
  program.common.block->server_window = window;
  return true;
}

}  // namespace

ZymServer& zym_program() { return program; }

void zym_reset_program() {
  program = ZymServer();
  zym_reset_server();
  ZymServerCore& core = zym_server();
  core.reinstall_units = zym_reinstall_all_units;
  core.refresh_configuration = zym_refresh_driver_list;
}

int zym_run_server(HINSTANCE instance, const WCHAR* command_line) {
  HANDLE instance_check = check_single_instance(zym_parse_switches(command_line));
  if (instance_check == nullptr) return 1;
  zym_reset_program();
  program.instance_check = instance_check;
  program.resources = instance;
  zym_server().instance = instance;
  note_folder(instance);
  zym_read_switches(command_line);
  int exit_code = 0;
  if (!program.switches.quit && start_serving(instance, exit_code)) {
    if (program.switches.configure)
      PostMessageW(zym_server().window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
    zym_debug_print(u"Server started...\n");
    if (!program.block_created) NotifyAllClients(ZYM_NOTIFY_SERVER_RESTARTED, 0);
    zym_prepare_tray_icon();
    run_message_loop();
    shut_down(instance);
  }
  CloseHandle(program.instance_check);
  program.instance_check = nullptr;
  return exit_code;
}
