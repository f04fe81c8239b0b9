// The log writer: one report file and one log file per process, each created anew by its
// first write (with a header) and appended to afterwards. A report never replaces an older
// one: a number already taken moves on to the next free one.
#include "fault_log.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "fault_log_internal.h"

namespace {

const char kStars[] = "*******************************\n";
const int kReportNumberTries = 1000;

struct LogWriter {
  char report_path[MAX_PATH];
  char log_path[MAX_PATH];
  bool report_opened;
  bool log_opened;
  bool report_mode;
  int report_number;
  bool disarmed;  // the exception handler has written its report
};

LogWriter writer;

// The flash folder's name as 8-bit text; false when the registry does not name one.
bool flash_folder(char* folder, int size) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, TEXT("Drivers\\BuiltIn\\FlshDrv"), 0, 0, &key) !=
      ERROR_SUCCESS)
    return false;
  WCHAR name[40] = {};
  DWORD bytes = sizeof name - sizeof(WCHAR);
  DWORD type = 0;
  LONG result = RegQueryValueExW(key, TEXT("FolderName"), nullptr, &type,
                                 reinterpret_cast<BYTE*>(name), &bytes);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ || name[0] == 0) return false;
  return WideCharToMultiByte(CP_ACP, 0, name, -1, folder, size, nullptr, nullptr) > 0;
}

HANDLE open_file(const char* path, DWORD disposition) {
  WCHAR wide[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) == 0) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

void write_text(HANDLE file, const char* text) {
  DWORD written = 0;
  WriteFile(file, text, DWORD(strlen(text)), &written, nullptr);
}

void write_format(HANDLE file, const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  write_text(file, text);
}

// Creates "<folder>\exception_<n>.txt" with the first free n from `number`.
HANDLE create_report(const char* folder, int number, char* path) {
  for (int tries = 0; tries < kReportNumberTries; ++tries, ++number) {
    if (folder != nullptr) snprintf(path, MAX_PATH, "\\%s\\exception_%d.txt", folder, number);
    else snprintf(path, MAX_PATH, "\\exception_%d.txt", number);
    HANDLE file = open_file(path, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE) {
      writer.report_number = number;
      return file;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

HANDLE open_report() {
  if (writer.report_opened) return open_file(writer.report_path, OPEN_EXISTING);
  SYSTEMTIME now;
  GetLocalTime(&now);
  char folder[40];
  HANDLE file = INVALID_HANDLE_VALUE;
  if (flash_folder(folder, sizeof folder))
    file = create_report(folder, report_number(now), writer.report_path);
  if (file == INVALID_HANDLE_VALUE) file = create_report(nullptr, report_number(now), writer.report_path);
  if (file == INVALID_HANDLE_VALUE) return file;
  writer.report_opened = true;
  write_text(file, kStars);
  write_text(file, writer.report_path);
  write_text(file, "\n");
  write_format(file, "Date %02d %02d %04d\n", now.wDay, now.wMonth, now.wYear);
  write_format(file, "Time %02d:%02d:%02d\n\n", now.wHour, now.wMinute, now.wSecond);
  return file;
}

HANDLE open_log() {
  if (writer.log_opened) return open_file(writer.log_path, OPEN_EXISTING);
  char folder[40];
  HANDLE file = INVALID_HANDLE_VALUE;
  if (flash_folder(folder, sizeof folder)) {
    snprintf(writer.log_path, MAX_PATH, "\\%s\\qvl_log.txt", folder);
    file = open_file(writer.log_path, CREATE_ALWAYS);
  }
  if (file == INVALID_HANDLE_VALUE) {
    snprintf(writer.log_path, MAX_PATH, "\\qvl_log.txt");
    file = open_file(writer.log_path, CREATE_ALWAYS);
  }
  if (file == INVALID_HANDLE_VALUE) return file;
  writer.log_opened = true;
  write_text(file, kStars);
  write_format(file, "** %s\n", writer.log_path);
  write_text(file, kStars);
  write_text(file, "\n");
  return file;
}

}  // namespace

int report_number(const SYSTEMTIME& time) {
  return time.wMonth + time.wDay + time.wHour + time.wMinute + time.wSecond;
}

void set_report_mode(bool on) { writer.report_mode = on; }

void log_write(const char* text) {
  if (text == nullptr || text[0] == 0) return;
  HANDLE file = writer.report_mode ? open_report() : open_log();
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  write_text(file, text);
  CloseHandle(file);
}

void log_format(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  log_write(text);
}

bool disarm_exception_handler() {
  bool was_armed = !writer.disarmed;
  writer.disarmed = true;
  return was_armed;
}

void reset_log_writer() { memset(&writer, 0, sizeof writer); }
