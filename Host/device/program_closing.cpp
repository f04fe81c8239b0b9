#include "program_closing.h"

#include <host/graphics_process.h>
#include <tlhelp32.h>

#include <vector>

namespace phone {
namespace {

// How long a program may take to end after its windows were asked to close.
constexpr DWORD closing_limit_ms = 5000;
// How often the close-down looks again for programs that started while it closed the others.
constexpr int closing_rounds = 5;

BOOL CALLBACK ask_to_close(HWND window, LPARAM process_id) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(process_id)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

std::vector<PROCESSENTRY32> process_entries() {
  std::vector<PROCESSENTRY32> entries;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return entries;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    entries.push_back(entry);
  CloseToolhelp32Snapshot(snapshot);
  return entries;
}

std::vector<DWORD> running_programs() {
  std::vector<DWORD> found;
  for (const PROCESSENTRY32& entry : process_entries())
    if (entry.th32ProcessID != GetCurrentProcessId() && entry.th32ProcessID != host::graphics_process_id())
      found.push_back(entry.th32ProcessID);
  return found;
}

void close_program(HANDLE process, DWORD process_id) {
  EnumWindows(ask_to_close, static_cast<LPARAM>(process_id));
  if (WaitForSingleObject(process, closing_limit_ms) != WAIT_OBJECT_0) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, closing_limit_ms);
  }
  CloseHandle(process);
}

void close_remaining_programs() {
  for (int round = 0; round < closing_rounds; ++round) {
    std::vector<DWORD> programs = running_programs();
    if (programs.empty()) return;
    for (DWORD id : programs) {
      HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id);
      if (process != nullptr) close_program(process, id);
    }
  }
}

void end_through_second_start(const char16_t* path, WCHAR* command_line, PROCESS_INFORMATION& program,
                              DWORD limit_ms) {
  if (program.hProcess == nullptr) return;
  if (WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0) {
    // Ended already (a restart ended every program): a second start would start it again.
    CloseHandle(program.hProcess);
    program = {};
    return;
  }
  PROCESS_INFORMATION quitting{};
  if (CreateProcessW(path, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &quitting)) {
    WaitForSingleObject(quitting.hProcess, limit_ms);
    CloseHandle(quitting.hThread);
    CloseHandle(quitting.hProcess);
  }
  if (WaitForSingleObject(program.hProcess, limit_ms) == WAIT_OBJECT_0)
    CloseHandle(program.hProcess);
  else
    close_program(program.hProcess, program.dwProcessId);
  program = {};
}

}  // namespace phone
