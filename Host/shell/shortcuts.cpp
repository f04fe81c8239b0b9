// Shortcuts (shellapi.h, host/shortcuts.h): ".lnk" files in the platform's short text form,
// "<length>#<target>", written and read in the ANSI code page.
#include <host/shortcuts.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr size_t longest_target = 256;

std::string ansi(const std::u16string& text) {
  int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::u16string wide(const std::string& text) {
  int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(size), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

bool read_file(LPCWSTR path, std::string& text) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[1024];
  DWORD read = 0;
  BOOL ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr);
  CloseHandle(file);
  if (ok) text.assign(buffer, read);
  return ok;
}

// The target of "<length>#<target>": the length's characters after the '#'. A target holding
// a zero character would be read back cut short, so it does not read.
bool parse_shortcut(const std::string& text, std::u16string& target) {
  size_t hash = text.find('#');
  if (hash == std::string::npos || hash == 0 || hash > 3) return false;
  size_t length = 0;
  for (size_t at = 0; at < hash; ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    length = length * 10 + static_cast<size_t>(text[at] - '0');
  }
  std::u16string rest = wide(text.substr(hash + 1));
  if (length == 0 || length > rest.size()) return false;
  target = rest.substr(0, length);
  return target.find(u'\0') == std::u16string::npos;
}

}  // namespace

extern "C" BOOL WINAPI SHCreateShortcut(LPWSTR szShortcut, LPWSTR szTarget) {
  if (szShortcut == nullptr || szTarget == nullptr || wcslen(szTarget) == 0 || wcslen(szTarget) > longest_target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string target(szTarget);
  std::string text = std::to_string(target.size()) + "#" + ansi(target);
  HANDLE file = CreateFileW(szShortcut, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;  // ERROR_FILE_EXISTS / ERROR_ALREADY_EXISTS from the file
  DWORD written = 0;
  BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok) DeleteFileW(szShortcut);
  return ok;
}

extern "C" BOOL WINAPI SHGetShortcutTarget(LPCWSTR szShortcut, LPWSTR szTarget, int cbMax) {
  std::string text;
  std::u16string target;
  if (szShortcut == nullptr || szTarget == nullptr || cbMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!read_file(szShortcut, text)) return FALSE;
  if (!parse_shortcut(text, target)) {
    SetLastError(ERROR_BAD_FORMAT);
    return FALSE;
  }
  if (target.size() + 1 > static_cast<size_t>(cbMax)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  wcscpy(szTarget, target.c_str());
  return TRUE;
}

namespace host {

ShortcutTarget split_shortcut_target(const std::u16string& target) {
  ShortcutTarget split;
  size_t end;
  if (!target.empty() && target[0] == u'"') {
    end = target.find(u'"', 1);
    split.program = target.substr(1, end == std::u16string::npos ? std::u16string::npos : end - 1);
    end = end == std::u16string::npos ? target.size() : end + 1;
  } else {
    end = std::min(target.find(u' '), target.size());
    split.program = target.substr(0, end);
  }
  size_t arguments = target.find_first_not_of(u' ', end);
  if (arguments != std::u16string::npos) split.arguments = target.substr(arguments);
  return split;
}

BOOL start_shortcut(const std::u16string& shortcut, PROCESS_INFORMATION* started) {
  char16_t target[longest_target + 1];
  if (!SHGetShortcutTarget(shortcut.c_str(), target, static_cast<int>(std::size(target)))) return FALSE;
  ShortcutTarget split = split_shortcut_target(target);
  PROCESS_INFORMATION information{};
  if (!CreateProcessW(split.program.c_str(), split.arguments.empty() ? nullptr : split.arguments.data(), nullptr, nullptr,
                      FALSE, 0, nullptr, nullptr, nullptr, &information))
    return FALSE;
  if (started != nullptr) *started = information;
  else {
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
  }
  return TRUE;
}

}  // namespace host
