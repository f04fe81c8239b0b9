// A program for the setup's and the launcher's tests: appends "<its own path> <command line>"
// to \record.txt and ends; with "/stay" in its command line it ends only when the named event
// "RecordingProgramEnd" is set. Installed under the names of the programs they start.
#include <windows.h>

#include <string>

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  WCHAR own_path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own_path, MAX_PATH);
  std::u16string line = std::u16string(own_path) + u" " + (command_line != nullptr ? command_line : u"") + u"\n";
  std::string text(line.begin(), line.end());
  HANDLE file = CreateFileW(u"\\record.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  if (command_line != nullptr && std::u16string(command_line).find(u"/stay") != std::u16string::npos) {
    HANDLE end = CreateEventW(nullptr, TRUE, FALSE, u"RecordingProgramEnd");
    WaitForSingleObject(end, INFINITE);
    CloseHandle(end);
  }
  return 0;
}
