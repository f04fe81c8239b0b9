#include "ini_lines.h"

#include <wchar.h>

#include <algorithm>

namespace ini {

IniFile open_ini(LPCWSTR file) {
  IniFile ini;
  ini.stream = _wfopen(file, u"rb");
  if (!ini.stream) return ini;
  unsigned char mark[2] = {0, 0};
  size_t got = fread(mark, 1, 2, ini.stream);
  ini.utf16 = got == 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) ||
                           (mark[0] == 0xFE && mark[1] == 0xFF));
  // The wide line reader skips the mark itself when it reads from the start.
  fseek(ini.stream, 0, SEEK_SET);
  return ini;
}

namespace {

constexpr int PART_SIZE = 1024;
// Fills the part before each read: fgetws leaves what lies past its terminator untouched.
constexpr WCHAR UNREAD = u'\xFFFF';

// The characters fgetws placed in `part`, zeros among them: its terminator is the last zero,
// every place after it still holds UNREAD. A zero right after a newline is the terminator, as
// fgetws reads nothing past a newline: most lines are measured from the start, the rest from
// the end.
size_t part_length(const WCHAR* part) {
  size_t first_zero = 0;
  while (first_zero < PART_SIZE - 1 && part[first_zero] != 0) ++first_zero;
  if (first_zero > 0 && part[first_zero - 1] == u'\n') return first_zero;
  size_t length = PART_SIZE - 1;
  while (length > 0 && part[length] != 0) --length;
  return length;
}

}  // namespace

bool read_line(FILE* stream, std::u16string& line) {
  line.clear();
  WCHAR part[PART_SIZE];
  std::fill(part, part + PART_SIZE, UNREAD);
  while (fgetws(part, PART_SIZE, stream)) {
    line.append(part, part_length(part));
    if (!line.empty() && line.back() == u'\n') break;
    std::fill(part, part + PART_SIZE, UNREAD);
  }
  return !line.empty();
}

bool begins_with(const std::u16string& line, const std::u16string& prefix) {
  return line.size() >= prefix.size() &&
         _wcsnicmp(line.c_str(), prefix.c_str(), prefix.size()) == 0;
}

std::u16string header_of(LPCWSTR section) {
  return u"[" + std::u16string(section) + u"]";
}

std::u16string key_prefix_of(LPCWSTR key) { return std::u16string(key) + u"="; }

}  // namespace ini
