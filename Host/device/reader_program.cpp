#include "reader_program.h"

#include "model_view.h"
#include "program_closing.h"
#include "restart.h"

#include <windows.h>

#include <host/device_root.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace phone {
namespace {

constexpr char16_t reader_window_class[] = u"Quorvel_wex95_reader";
constexpr DWORD reader_quit_ms = 15000;
constexpr int window_polls = 3000;
constexpr DWORD window_poll_ms = 10;

PROCESS_INFORMATION& reader_information() {
  static PROCESS_INFORMATION information{};
  return information;
}

// The processes of the reader and of its launcher that run now.
std::vector<DWORD> reader_and_launcher_processes() {
  std::vector<DWORD> found;
  for (const PROCESSENTRY32& entry : process_entries())
    if (_wcsicmp(entry.szExeFile, u"Sayro.exe") == 0 || _wcsicmp(entry.szExeFile, u"StartupSayro.exe") == 0)
      found.push_back(entry.th32ProcessID);
  return found;
}

// The class of dialogs, message boxes among them.
constexpr char16_t dialog_class[] = u"#32770";

struct ShownWindowSearch {
  const std::vector<DWORD>* processes;
  bool found;
};

BOOL CALLBACK find_shown_window(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<ShownWindowSearch*>(search_address);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  char16_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  if (IsWindowVisible(window) && _wcsicmp(class_name, dialog_class) == 0 &&
      std::find(search->processes->begin(), search->processes->end(), process_id) != search->processes->end())
    search->found = true;
  return !search->found;
}

// True while a reader may still show its reader window: its process or its launcher's runs and
// shows no dialog. One that ended, or that shows a dialog first (its start-up error's box,
// which the user answers by the keys), is not waited for.
bool reader_window_may_come() {
  std::vector<DWORD> processes = reader_and_launcher_processes();
  if (processes.empty()) return false;
  ShownWindowSearch search{&processes, false};
  EnumWindows(find_shown_window, reinterpret_cast<LPARAM>(&search));
  return !search.found;
}

}  // namespace

bool reader_installed() {
  std::string path;
  return host::resolve_device_path(reader_program_path, path) &&
         GetFileAttributesW(reader_program_path) != 0xFFFFFFFF;
}

bool reader_window_shown() { return FindWindowW(reader_window_class, nullptr) != nullptr; }

bool wait_for_reader_started_at_boot(DWORD limit_ms) {
  for (DWORD waited = 0;; waited += window_poll_ms) {
    HWND window = FindWindowW(reader_window_class, nullptr);
    if (window != nullptr) {
      DWORD process_id = 0;
      GetWindowThreadProcessId(window, &process_id);
      HANDLE process = OpenProcess(0, FALSE, process_id);
      if (process != nullptr) reader_information() = PROCESS_INFORMATION{process, nullptr, process_id, 0};
      return true;
    }
    // A reader that ended at start-up, or shows its error, is not waited for; a restart that
    // it asked for first boots again and runs the start-up list anew.
    bool none_coming = !reader_window_may_come() && wait_for_requested_restarts(0);
    if (waited >= limit_ms || none_coming) return false;
    Sleep(window_poll_ms);
  }
}

std::string start_reader(const std::function<void(const std::string&)>& log, const std::u16string& arguments) {
  // The setup has run the interceptor's installer before the reader's first start.
  if (!run_interceptor_installer()) return "the interceptor's installer did not run";
  PROCESS_INFORMATION info{};
  std::u16string command_line = arguments;
  if (!CreateProcessW(reader_program_path, arguments.empty() ? nullptr : command_line.data(), nullptr, nullptr,
                      FALSE, 0, nullptr, nullptr, nullptr, &info))
    return "the reader did not start (error " + std::to_string(GetLastError()) + ")";
  CloseHandle(info.hThread);
  for (int poll = 0; poll < window_polls; ++poll) {
    if (FindWindowW(reader_window_class, nullptr) != nullptr) {
      reader_information() = info;
      log("reader started");
      return {};
    }
    if (WaitForSingleObject(info.hProcess, window_poll_ms) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(info.hProcess, &code);
      CloseHandle(info.hProcess);
      return "the reader ended at start-up with code " + std::to_string(code);
    }
  }
  reader_information() = info;
  return "the reader shows no reader window";
}

void stop_reader() {
  WCHAR command_line[] = u"Sayro.exe -q";
  end_through_second_start(reader_program_path, command_line, reader_information(), reader_quit_ms);
}

}  // namespace phone
