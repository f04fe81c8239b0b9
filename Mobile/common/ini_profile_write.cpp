// The profile writer: the new file is written beside the old one and only then put in its
// place, so that a failure at any step leaves the old file as it was.
#include <wchar.h>

#include "ini_lines.h"
#include "ini_profile.h"

using ini::begins_with;
using ini::read_line;

namespace {

// The new file being written, in the old file's form; `failed` once any write failed.
struct Output {
  FILE* stream = nullptr;
  const char16_t* line_end = u"\n";
  bool empty = true;
  bool ends_line = true;
  bool failed = false;

  void write(const std::u16string& text) {
    if (text.empty() || failed) return;
    failed = fputws(text.c_str(), stream) == EOF;
    empty = false;
    ends_line = text.back() == u'\n';
  }
  void end_line() { write(line_end); }
};

bool is_blank(const std::u16string& line) { return line[0] == u'\r' || line[0] == u'\n'; }

// Copies the old file into `out` with the key set; see WriteIniString.
void rewrite(FILE* old, LPCWSTR section, LPCWSTR key, LPCWSTR value, Output& out) {
  std::u16string header = ini::header_of(section);
  std::u16string prefix = ini::key_prefix_of(key);
  std::u16string line;
  bool found = false;
  while (!found && old && read_line(old, line)) {
    out.write(line);
    found = begins_with(line, header);
  }
  std::u16string held;
  while (found && read_line(old, line)) {
    if (begins_with(line, prefix)) break;
    if (line[0] == u'[') {
      held = line;
      break;
    }
    if (!is_blank(line)) out.write(line);
  }
  if (!found) {
    if (!out.empty) out.end_line();
    out.write(header);
    out.end_line();
  }
  // A last line without its line end must not run into the key.
  if (!out.ends_line) out.end_line();
  out.write(prefix + (value ? value : u""));
  out.end_line();
  if (!held.empty()) {
    out.end_line();
    out.write(held);
  }
  while (old && read_line(old, line)) out.write(line);
}

std::u16string with_last_replaced(LPCWSTR file, char16_t c) {
  std::u16string name = file;
  name.back() = c;
  return name;
}

bool exists(const std::u16string& name) {
  return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A swap cut short earlier may have left the old file under its spare name: it is put back
// when the file itself is missing, and dropped otherwise.
void recover_spare(LPCWSTR file, const std::u16string& spare) {
  if (!exists(spare)) return;
  if (exists(file))
    DeleteFileW(spare.c_str());
  else
    MoveFileW(spare.c_str(), file);
}

// Puts `fresh` in the place of `file`. The old file moves to a spare name first and comes
// back when the new one cannot take its place, so the data never stays only under the
// temporary name.
BOOL replace_file(LPCWSTR file, const std::u16string& fresh, const std::u16string& spare) {
  bool had_old = exists(file);
  if (had_old && !MoveFileW(file, spare.c_str())) return FALSE;
  if (!MoveFileW(fresh.c_str(), file)) {
    DWORD error = GetLastError();
    if (had_old) MoveFileW(spare.c_str(), file);
    SetLastError(error);
    return FALSE;
  }
  if (had_old) DeleteFileW(spare.c_str());
  return TRUE;
}

}  // namespace

BOOL WriteIniString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!file || !file[0] || !section || !key) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string fresh = with_last_replaced(file, u'~');
  std::u16string spare = std::u16string(file) + u"~";
  recover_spare(file, spare);
  ini::IniFile old = ini::open_ini(file);
  // A file that exists but cannot be read is not replaced by one holding only the key.
  if (!old.stream && exists(file)) return FALSE;
  Output out;
  out.stream = _wfopen(fresh.c_str(), old.utf16 ? u"wb" : u"w");
  if (!out.stream) {
    if (old.stream) fclose(old.stream);
    return FALSE;
  }
  if (old.utf16) {
    out.line_end = u"\r\n";
    out.write(u"\xFEFF");
    out.empty = true;
    out.ends_line = true;
  }
  rewrite(old.stream, section, key, value, out);
  if (old.stream) fclose(old.stream);
  bool closed = fclose(out.stream) == 0;
  if (!out.failed && closed && replace_file(file, fresh, spare)) return TRUE;
  DWORD error = GetLastError();
  DeleteFileW(fresh.c_str());
  SetLastError(error);
  return FALSE;
}
