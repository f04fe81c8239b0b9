#include "testing/program_runner.h"

#include <string>

namespace host::testing {

DWORD run_program_to_end(const char16_t* path, const char16_t* arguments, DWORD limit_ms) {
  PROCESS_INFORMATION info{};
  std::u16string line = arguments != nullptr ? arguments : u"";
  if (!CreateProcessW(path, line.empty() ? nullptr : line.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, nullptr, &info))
    return 0xFFFFFFFF;
  DWORD code = 0xFFFFFFFF;
  if (WaitForSingleObject(info.hProcess, limit_ms) == WAIT_OBJECT_0)
    GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return code;
}

}  // namespace host::testing
