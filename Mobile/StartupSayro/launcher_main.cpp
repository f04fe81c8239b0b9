// StartupSayro.exe: started at boot from the platform's start-up list with its launch number,
// it starts the program its settings file names, once per boot. The marker key AutoStart,
// which the started reader deletes, tells a later run in the same boot that it has run. A
// marker found while the program it names does not run was left by an earlier boot (the phone
// lost its power before the reader deleted it): it is stale and does not stop this start.
// A settings file that names no program (nothing, or a path that cannot be a program's, as a
// cut file leaves), or names one that cannot be started, leaves the phone without its reader:
// the launcher says so aloud and in a message box naming the file and what is wrong with it
// (at once, or after it tried for 30 s a program that may come late), and leaves the file as
// it is. When the platform had to restore the registry at this boot, the launcher says that
// too before it starts the program.
#include "startup_settings.h"
#include "startup_speech.h"

#include <string.h>
#include <tlhelp32.h>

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

// The file part of a path: what the process list names a program by.
const WCHAR* file_part(const WCHAR* path) {
  const WCHAR* slash = wcsrchr(path, u'\\');
  return slash != nullptr ? slash + 1 : path;
}

// Whether a process of the program's file name runs now.
bool program_running(const WCHAR* program) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 process{};
  process.dwSize = sizeof process;
  bool running = false;
  for (BOOL more = Process32First(snapshot, &process); more && !running; more = Process32Next(snapshot, &process))
    running = _wcsicmp(process.szExeFile, file_part(program)) == 0;
  CloseToolhelp32Snapshot(snapshot);
  return running;
}

// Whether `path` can name a program: no character that no file name holds, and a last part
// "<name>.exe" (a bare name without an extension gets ".exe" from the platform). Any other
// path never starts, however long the launcher tries.
bool can_be_a_program(const WCHAR* path) {
  for (const WCHAR* c = path; *c != 0; ++c)
    if (*c < 32 || wcschr(u"\"<>|*?", *c) != nullptr) return false;
  const WCHAR* name = file_part(path);
  size_t length = wcslen(name);
  if (name == path && length > 0 && wcschr(name, u'.') == nullptr) return true;
  return length > 4 && _wcsicmp(name + length - 4, u".exe") == 0;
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

constexpr const WCHAR* ERROR_TITLE = u"Screen reader start-up error";
constexpr UINT ERROR_STYLE = MB_ICONHAND | MB_SETFOREGROUND;
constexpr DWORD MESSAGE_CHARS = 2 * MAX_PATH + 160;

// The message said first (the user may not see the box), then shown.
void tell_user(const WCHAR* text) {
  say_startup_problem(text);
  MessageBoxW(nullptr, text, ERROR_TITLE, ERROR_STYLE);
}

void no_program_box(const WCHAR* settings) {
  const WCHAR* fault = file_fault(settings);
  WCHAR text[MESSAGE_CHARS];
  if (wcscmp(fault, u"damaged") == 0)
    _snwprintf(text, MESSAGE_CHARS - 1, u"The screen reader cannot start: %s is damaged, it names no program to start.",
               settings);
  else
    _snwprintf(text, MESSAGE_CHARS - 1, u"The screen reader cannot start: %s is %s.", settings, fault);
  text[MESSAGE_CHARS - 1] = 0;
  tell_user(text);
}

void not_started_box(const WCHAR* program, const WCHAR* settings) {
  WCHAR text[MESSAGE_CHARS];
  _snwprintf(text, MESSAGE_CHARS - 1, u"The screen reader cannot start: %s, named in %s, is %s.", program, settings,
             file_fault(program));
  text[MESSAGE_CHARS - 1] = 0;
  tell_user(text);
}

// The platform notes how the registry started at this boot; 1: from its last good copy, 2: from
// the installation's registry. Either means the saved one was damaged or gone.
constexpr const WCHAR* REGISTRY_STATE_KEY = u"System\\State\\Registry";
constexpr DWORD REGISTRY_FROM_LAST_GOOD_COPY = 1;
constexpr DWORD REGISTRY_FROM_INSTALLATION = 2;

DWORD registry_start() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, REGISTRY_STATE_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegQueryValueExW(key, u"Restored", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    value = 0;
  RegCloseKey(key);
  return value;
}

void say_registry_restored() {
  DWORD start = registry_start();
  if (start == REGISTRY_FROM_LAST_GOOD_COPY)
    say_startup_problem(u"The phone's registry was damaged or missing. It was restored from its last good copy.");
  else if (start == REGISTRY_FROM_INSTALLATION)
    say_startup_problem(u"The phone's registry was damaged or missing. It was restored from the installation's registry.");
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
  bool first_in_this_boot = create_marker();
  WCHAR settings[MAX_PATH];
  int found = settings_path(settings);
  if (found != DONE) return first_in_this_boot ? give_up(found) : DONE;
  WCHAR program[SETTING_SIZE], command_line[SETTING_SIZE];
  // Named no program, no run of this boot can have started one: any marker goes.
  if (read_startup_setting(u"STARTUP", u"path", u"", program, SETTING_SIZE, settings) == 0 ||
      !can_be_a_program(program)) {
    give_up(NO_PROGRAM);
    no_program_box(settings);
    return NO_PROGRAM;
  }
  // A marker of this boot stands while the program it started runs (until the program deletes it).
  if (!first_in_this_boot && program_running(program)) return DONE;
  // Said before the program starts, which would take the speech over.
  say_registry_restored();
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
