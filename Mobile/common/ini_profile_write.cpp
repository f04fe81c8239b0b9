// The profile writer: the new file is written beside the old one and then put in its place in
// one step, so that a failure at any step leaves the old file as it was.
#include <wchar.h>

#include <new>

#include "ini_lines.h"
#include "ini_profile.h"

using ini::begins_with;
using ini::read_line;

namespace {

// The text of the new file as the writes build it, in the old file's form (the line end of
// its kind; a UTF-16 file's byte-order mark is written before the text).
struct Output {
  std::u16string text;
  const char16_t* line_end = u"\n";
  bool empty = true;
  bool ends_line = true;

  void write(const std::u16string& piece) {
    if (piece.empty()) return;
    text += piece;
    empty = false;
    ends_line = piece.back() == u'\n';
  }
  void end_line() { write(line_end); }
};

// The lines of the file a key is written into: the old file's for the first key; for each
// further key the text the keys before it built, split as a file written from it would read.
struct OldLines {
  FILE* stream = nullptr;
  const std::u16string* text = nullptr;
  size_t at = 0;

  bool present() const { return stream != nullptr || text != nullptr; }
  bool next(std::u16string& line) {
    if (stream != nullptr) return read_line(stream, line);
    line.clear();
    if (text == nullptr || at >= text->size()) return false;
    size_t end = text->find(u'\n', at);
    end = end == std::u16string::npos ? text->size() : end + 1;
    line.assign(*text, at, end - at);
    at = end;
    return true;
  }
};

bool is_blank(const std::u16string& line) { return line[0] == u'\r' || line[0] == u'\n'; }

// Copies the old lines into `out` with the key set; see WriteIniString.
void rewrite(OldLines& old, LPCWSTR section, LPCWSTR key, LPCWSTR value, Output& out) {
  std::u16string header = ini::header_of(section);
  std::u16string prefix = ini::key_prefix_of(key);
  std::u16string line;
  bool found = false;
  while (!found && old.present() && old.next(line)) {
    out.write(line);
    found = begins_with(line, header);
  }
  std::u16string held;
  while (found && old.next(line)) {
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
  while (old.present() && old.next(line)) out.write(line);
}

// fputws stops at a zero character: the text goes in its pieces between zeros, and each zero
// as the file's form writes it (one zero byte, or two in UTF-16).
bool put_text(FILE* stream, const std::u16string& text, bool utf16) {
  static const char zero_bytes[2] = {0, 0};
  size_t width = utf16 ? 2 : 1;
  for (size_t start = 0;;) {
    size_t zero = text.find(u'\0', start);
    std::u16string piece = text.substr(start, zero == std::u16string::npos ? zero : zero - start);
    if (!piece.empty() && fputws(piece.c_str(), stream) == EOF) return false;
    if (zero == std::u16string::npos) return true;
    if (fwrite(zero_bytes, 1, width, stream) != width) return false;
    start = zero + 1;
  }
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

// Puts `fresh` in the place of `file` in one step: an existing file takes the new content
// through the platform's delete-and-rename, a missing one is made by renaming. On failure the
// old file stays as it was.
BOOL replace_file(LPCWSTR file, const std::u16string& fresh) {
  if (exists(file)) return DeleteAndRenameFile(file, fresh.c_str());
  return MoveFileW(fresh.c_str(), file);
}

// Writes the new file's text as `fresh`; true when it is complete and closed.
bool write_fresh_file(const std::u16string& fresh, bool utf16, const std::u16string& text) {
  FILE* stream = _wfopen(fresh.c_str(), utf16 ? u"wb" : u"w");
  if (!stream) return false;
  ini::StreamCloser closer{stream};
  bool written = (!utf16 || put_text(stream, u"\xFEFF", true)) && put_text(stream, text, utf16);
  FILE* open = stream;
  stream = nullptr;
  return fclose(open) == 0 && written;
}

// The keys are set one after the other, each into the text the ones before it left, as that
// many rewrites of the file would; the file is read and replaced once.
BOOL write_ini_strings(LPCWSTR section, const LPCWSTR* keys, const LPCWSTR* values, DWORD count,
                       LPCWSTR file, const std::u16string& fresh) {
  std::u16string spare = std::u16string(file) + u"~";
  recover_spare(file, spare);
  ini::IniFile old = ini::open_ini(file);
  // A file that exists but cannot be read is not replaced by one holding only the keys.
  if (!old.stream && exists(file)) return FALSE;
  ini::StreamCloser closer{old.stream};
  const char16_t* line_end = old.utf16 ? u"\r\n" : u"\n";
  Output out;
  out.line_end = line_end;
  OldLines from_file{old.stream};
  rewrite(from_file, section, keys[0], values[0], out);
  for (DWORD k = 1; k < count; ++k) {
    std::u16string before = std::move(out.text);
    out = Output{};
    out.line_end = line_end;
    OldLines from_text{nullptr, &before};
    rewrite(from_text, section, keys[k], values[k], out);
  }
  if (!write_fresh_file(fresh, old.utf16, out.text)) return FALSE;
  if (old.stream != nullptr) fclose(old.stream);
  old.stream = nullptr;
  return replace_file(file, fresh);
}

}  // namespace

// The text is kept in the standard library's strings, whose allocation throws when memory runs
// out: the write then fails with ERROR_NOT_ENOUGH_MEMORY and the old file stays.
BOOL WriteIniStrings(LPCWSTR section, const LPCWSTR* keys, const LPCWSTR* values, DWORD count,
                     LPCWSTR file) {
  bool keys_given = keys != nullptr && values != nullptr && count > 0;
  for (DWORD k = 0; keys_given && k < count; ++k) keys_given = keys[k] != nullptr;
  if (!file || !file[0] || !section || !keys_given) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WCHAR fresh_name[MAX_PATH];
  if (wcslen(file) >= MAX_PATH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wcscpy(fresh_name, file);
  fresh_name[wcslen(fresh_name) - 1] = u'~';
  BOOL written = FALSE;
  try {
    written = write_ini_strings(section, keys, values, count, file, fresh_name);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (written) return TRUE;
  DWORD error = GetLastError();
  DeleteFileW(fresh_name);
  SetLastError(error);
  return FALSE;
}

BOOL WriteIniString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!key) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WriteIniStrings(section, &key, &value, 1, file);
}
