#include "file_paths.h"

#include <wchar.h>

namespace {

void copy_part(LPWSTR out, LPCWSTR from, size_t length) {
  if (!out) return;
  wcsncpy(out, from, length);
  out[length] = 0;
}

bool ends_with(LPCWSTR text, WCHAR c) {
  size_t length = wcslen(text);
  return length > 0 && text[length - 1] == c;
}

void append(LPWSTR out, LPCWSTR text) { wcscpy(out + wcslen(out), text); }

}  // namespace

void split_path(LPCWSTR path, LPWSTR drive, LPWSTR folder, LPWSTR name, LPWSTR extension) {
  if (drive) drive[0] = 0;
  LPCWSTR slash = wcsrchr(path, u'\\');
  LPCWSTR last = slash ? slash + 1 : path;
  // Only the last component can hold the extension: a dot in a folder's name is no start.
  LPCWSTR dot = wcsrchr(last, u'.');
  LPCWSTR end = path + wcslen(path);
  copy_part(folder, path, size_t(last - path));
  copy_part(name, last, size_t((dot ? dot : end) - last));
  copy_part(extension, dot ? dot : end, size_t(dot ? end - dot : 0));
}

void make_path(LPWSTR out, LPCWSTR drive, LPCWSTR folder, LPCWSTR name, LPCWSTR extension) {
  out[0] = 0;
  if (folder && folder[0]) {
    if (drive && drive[0] && folder[0] != u'\\') append(out, u"\\");
    append(out, folder);
  }
  if (name && name[0]) {
    if (!ends_with(out, u'\\')) append(out, u"\\");
    append(out, name);
  }
  if (extension && extension[0]) {
    // An extension as split_path gives it brings its own dot.
    if (!ends_with(out, u'.') && extension[0] != u'.') append(out, u".");
    append(out, extension);
  }
}
