// The profile reader.
#include "ini_profile.h"
#include "ini_text.h"

#include <wchar.h>

#include <new>

#include "ini_lines.h"

using ini::begins_with;
using ini::read_line;

namespace {

// Copies `text` cut to size - 1 characters; the number of characters copied.
DWORD copy_cut(const std::u16string& text, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  DWORD length = text.size() < size - 1 ? DWORD(text.size()) : size - 1;
  text.copy(buffer, length);
  buffer[length] = 0;
  return length;
}

// The value of a "key=value" line: control characters removed from its end and matching
// enclosing quotes removed.
std::u16string value_of(const std::u16string& line, size_t key_length) {
  std::u16string value = line.substr(key_length);
  while (!value.empty() && value.back() < 32) value.pop_back();
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

// Stores the zero-terminated `names` and one more zero. When a name does not fit into
// size - 1 characters the buffer ends with two zeros and the result is size - 2.
DWORD store_names(const std::u16string& names, LPWSTR buffer, DWORD size) {
  if (!buffer || size < 2) return 0;
  if (names.size() > size - 1) {
    size_t fitting = names.rfind(u'\0', size - 2);
    size_t kept = fitting == std::u16string::npos ? 0 : fitting + 1;
    names.copy(buffer, kept);
    for (size_t i = kept; i < size; ++i) buffer[i] = 0;
    return size - 2;
  }
  names.copy(buffer, names.size());
  buffer[names.size()] = 0;
  return DWORD(names.size());
}

// The lines of an open file, one at a time; each stays until the next is read.
struct StreamLines {
  FILE* stream;
  std::u16string line;
  const std::u16string* next() { return read_line(stream, line) ? &line : nullptr; }
};

// The lines of a file read before, one at a time, without copies.
struct TextLines {
  const std::vector<std::u16string>& lines;
  size_t at = 0;
  const std::u16string* next() { return at < lines.size() ? &lines[at++] : nullptr; }
};

// The key names up to the next section (with_keys) or the section names of the rest of the
// file, each followed by a zero.
template <class Lines>
std::u16string list_names(Lines& source, bool with_keys) {
  std::u16string names;
  while (const std::u16string* next = source.next()) {
    const std::u16string& line = *next;
    if (with_keys) {
      if (line[0] == u'[') break;
      size_t equals = line.find(u'=');
      if (line[0] == u';' || equals == std::u16string::npos) continue;
      names += line.substr(0, equals);
    } else {
      size_t close = line.find(u']');
      if (line[0] != u'[' || close == std::u16string::npos) continue;
      names += line.substr(1, close - 1);
    }
    names += u'\0';
  }
  return names;
}

// Reads up to the line that begins with the section's header; false when there is none.
template <class Lines>
bool find_section(Lines& source, LPCWSTR section) {
  std::u16string header = ini::header_of(section);
  while (const std::u16string* line = source.next()) {
    if (begins_with(*line, header)) return true;
  }
  return false;
}

// The value of `key` in the section just found; false when the section has no such key.
template <class Lines>
bool find_value(Lines& source, LPCWSTR key, std::u16string& value) {
  std::u16string prefix = ini::key_prefix_of(key);
  while (const std::u16string* line = source.next()) {
    if ((*line)[0] == u'[') return false;
    if (begins_with(*line, prefix)) {
      value = value_of(*line, prefix.size());
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// The answer of a lookup on the lines of an opened file.
template <class Lines>
DWORD read_lines(Lines& source, LPCWSTR section, LPCWSTR key, const std::u16string& fallback, LPWSTR buffer,
                 DWORD size) {
  if (!section) return store_names(list_names(source, false), buffer, size);
  if (!find_section(source, section)) return copy_cut(fallback, buffer, size);
  if (!key) return store_names(list_names(source, true), buffer, size);
  std::u16string value;
  return copy_cut(find_value(source, key, value) ? value : fallback, buffer, size);
}

DWORD read_ini_string(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                      DWORD size, LPCWSTR file) {
  std::u16string fallback = default_value ? default_value : u"";
  ini::IniFile ini = file ? ini::open_ini(file) : ini::IniFile{};
  if (!ini.stream) return copy_cut(fallback, buffer, size);
  ini::StreamCloser closer{ini.stream};
  StreamLines source{ini.stream, {}};
  return read_lines(source, section, key, fallback, buffer, size);
}

}  // namespace

// The text is kept in the standard library's strings, whose allocation throws when memory runs
// out: the call then answers an empty text with ERROR_NOT_ENOUGH_MEMORY.
DWORD ReadIniString(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                    DWORD size, LPCWSTR file) {
  try {
    return read_ini_string(section, key, default_value, buffer, size, file);
  } catch (const std::bad_alloc&) {
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

IniText ReadIniText(LPCWSTR file) {
  IniText text;
  try {
    ini::IniFile ini = file ? ini::open_ini(file) : ini::IniFile{};
    if (!ini.stream) return text;
    ini::StreamCloser closer{ini.stream};
    std::u16string line;
    while (read_line(ini.stream, line)) text.lines.push_back(line);
    text.opened = true;
  } catch (const std::bad_alloc&) {
    text = IniText{};
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  return text;
}

DWORD ReadIniStringFrom(const IniText& text, LPCWSTR section, LPCWSTR key, LPCWSTR default_value,
                        LPWSTR buffer, DWORD size) {
  try {
    std::u16string fallback = default_value ? default_value : u"";
    if (!text.opened) return copy_cut(fallback, buffer, size);
    TextLines source{text.lines};
    return read_lines(source, section, key, fallback, buffer, size);
  } catch (const std::bad_alloc&) {
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

int ReadIniInt(LPCWSTR section, LPCWSTR key, int default_value, LPCWSTR file) {
  WCHAR fallback[16];
  swprintf(fallback, u"%d", default_value);
  WCHAR value[1024];
  ReadIniString(section, key, fallback, value, 1024, file);
  return _wtoi(value);
}
