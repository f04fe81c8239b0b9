// StartupSayro.exe: started at boot from the platform's start-up list with its launch number,
// it starts the program its settings file names, once per boot. The marker key AutoStart,
// which the started reader deletes, tells a later run in the same boot that it has run.
// A settings file that names no program, or names one that cannot be started, leaves the
// phone without its reader: the launcher says so in a message box naming the file, which it
// leaves as it is.
#include "startup_settings.h"

#include <string.h>

namespace {

constexpr WCHAR MARKER_KEY[] = u"Software\\Quorvel\\AutoStart";
constexpr DWORD SETTING_SIZE = 260;
constexpr DWORD RETRY_PAUSE_MS = 1000;
constexpr DWORD RETRY_LIMIT_MS = 30000;

constexpr int DONE = 1;
constexpr int NO_MODULE_PATH = -1;
constexpr int NO_EXTENSION = -2;
constexpr int NO_PROGRAM = -3;

// True when this run made the marker: nothing has started the program in this boot.
bool create_marker() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, MARKER_KEY, 0, nullptr, 0, 0, nullptr, &key, &disposition) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return disposition == REG_CREATED_NEW_KEY;
}

// A marker left behind by a launcher that started nothing would stop every later boot's start.
int give_up(int code) {
  RegDeleteKeyW(HKEY_CURRENT_USER, MARKER_KEY);
  RegFlushKey(HKEY_CURRENT_USER);
  return code;
}

// The module's path with ".ini" in place of its extension.
int settings_path(WCHAR* path) {
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return NO_MODULE_PATH;
  WCHAR* dot = wcsrchr(path, u'.');
  if (dot == nullptr) return NO_EXTENSION;
  if (static_cast<size_t>(dot - path) + 5 > MAX_PATH) return NO_MODULE_PATH;
  wcscpy(dot, u".ini");
  return DONE;
}

constexpr const WCHAR* ERROR_TITLE = u"Startup Error";
constexpr UINT ERROR_STYLE = MB_ICONHAND | MB_SETFOREGROUND;
constexpr DWORD MESSAGE_CHARS = 2 * MAX_PATH + 160;

void no_program_box(const WCHAR* settings) {
  WCHAR text[MESSAGE_CHARS];
  _snwprintf(text, MESSAGE_CHARS - 1, u"The screen reader cannot start: %s names no program to start.", settings);
  text[MESSAGE_CHARS - 1] = 0;
  MessageBoxW(nullptr, text, ERROR_TITLE, ERROR_STYLE);
}

void not_started_box(const WCHAR* program, const WCHAR* settings) {
  WCHAR text[MESSAGE_CHARS];
  _snwprintf(text, MESSAGE_CHARS - 1, u"The screen reader cannot start: %s, named in %s, cannot be started.", program,
             settings);
  text[MESSAGE_CHARS - 1] = 0;
  MessageBoxW(nullptr, text, ERROR_TITLE, ERROR_STYLE);
}

bool start_program(const WCHAR* program, const WCHAR* command_line) {
  WCHAR arguments[SETTING_SIZE];
  wcscpy(arguments, command_line);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, arguments, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

int run_launcher(const WCHAR* launch_number) {
  SignalStarted(static_cast<DWORD>(_wtol(launch_number != nullptr ? launch_number : u"0")));
  if (!create_marker()) return DONE;
  WCHAR settings[MAX_PATH];
  int found = settings_path(settings);
  if (found != DONE) return give_up(found);
  WCHAR program[SETTING_SIZE], command_line[SETTING_SIZE];
  if (read_startup_setting(u"STARTUP", u"path", u"", program, SETTING_SIZE, settings) == 0) {
    give_up(NO_PROGRAM);
    no_program_box(settings);
    return NO_PROGRAM;
  }
  read_startup_setting(u"STARTUP", u"cmd_line", u"", command_line, SETTING_SIZE, settings);
  DWORD first_try = GetTickCount();
  while (!start_program(program, command_line)) {
    if (GetTickCount() - first_try >= RETRY_LIMIT_MS) {
      give_up(DONE);
      not_started_box(program, settings);
      return DONE;
    }
    Sleep(RETRY_PAUSE_MS);
  }
  return DONE;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) { return run_launcher(command_line); }
