// The command line: options found anywhere in it, as case-sensitive substrings.
#include <string.h>

#include "atlas_files.h"
#include "reader_program.h"
#include "settings_files.h"

namespace {

constexpr DWORD QUIT_WAIT_MS = 9000;
constexpr int CLASS_POLLS = 31;
constexpr DWORD CLASS_POLL_MS = 300;
constexpr DWORD AFTER_POLL_MS = 100;

bool has(const WCHAR* line, const WCHAR* option) { return wcsstr(line, option) != nullptr; }

// The maintenance word counts only at the start of the line or right after "-", " " or "/".
// The settings files are then read with their text dumps.
void find_maintenance_word(const WCHAR* line) {
  special_access = nullptr;
  settings_folders.maintenance = 0;
  const WCHAR* word = program_state().maintenance_word;
  for (const WCHAR* found = wcsstr(line, word); found != nullptr; found = wcsstr(found + 1, word)) {
    WCHAR before = found == line ? 0 : found[-1];
    if (found == line || before == u'-' || before == u' ' || before == u'/') {
      special_access = const_cast<WCHAR*>(found);
      quorvel_flag = const_cast<WCHAR*>(found + MAINTENANCE_WORD_LENGTH);
      settings_folders.maintenance = 1;
      return;
    }
  }
}

void wait_for_class_to_go() {
  for (int poll = 0; poll < CLASS_POLLS; ++poll) {
    if (FindWindowW(MAIN_WINDOW_CLASS, nullptr) == nullptr) break;
    Sleep(CLASS_POLL_MS);
  }
  Sleep(AFTER_POLL_MS);
}

// Posts the quit message to the running reader and waits for its end.
void end_running_reader() {
  HWND running = program_state().running_main_window;
  DWORD process_id = 0;
  GetWindowThreadProcessId(running, &process_id);
  HANDLE process = process_id != 0 ? OpenProcess(SYNCHRONIZE, FALSE, process_id) : nullptr;
  PostMessageW(running, WM_QUIT, 0, 0);
  if (process == nullptr) {
    wait_for_class_to_go();
    return;
  }
  WaitForSingleObject(process, QUIT_WAIT_MS);
  CloseHandle(process);
}

bool asks_to_quit(const WCHAR* line) {
  return has(line, u"-q") || has(line, u"-Q") || has(line, u"/q") || has(line, u"/Q");
}

}  // namespace

int parse_command_line(const WCHAR* command_line) {
  const WCHAR* line = command_line != nullptr ? command_line : u"";
  if (has(line, u"-kstats")) program_state().key_statistics_on = 1;
  if (has(line, u"-build")) program_state().build_mode = 1;
  if (has(line, u"-remote_train")) program_state().remote_train = 1;
  find_maintenance_word(line);
  bool lock = has(line, u"-L");
  if (lock) program_state().dialog_lock = 1;
  if (program_state().running_main_window != nullptr)
    PostMessageW(program_state().running_main_window, WM_MAIN_DIALOG_LOCK, lock ? 1 : 0, 0);
  if (asks_to_quit(line)) {
    if (program_state().running_main_window != nullptr) end_running_reader();
    return 1;
  }
  return has(line, u"?") ? 1 : 0;
}
