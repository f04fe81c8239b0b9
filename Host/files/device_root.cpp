// The device root and the resolution of device paths inside it.
#include "files/internal/platform.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <vector>

#include "host/device_root.h"
#include <windows.h>
#include "files/internal/device_paths.h"
#include "files/internal/file_store.h"
#include "files/internal/unicode_text.h"

namespace host {

namespace {

std::mutex& root_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::string& root_storage() {
  static auto* root = new std::string;
  return *root;
}

std::string current_root() {
  std::lock_guard guard(root_lock());
  return root_storage();
}

}  // namespace

void set_device_root(const std::string& linux_folder) {
  char real[PATH_MAX];
  std::string root = realpath(linux_folder.c_str(), real) ? real : linux_folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  {
    std::lock_guard guard(root_lock());
    root_storage() = root;
  }
  // Records kept by inode belong to the old root; its inode numbers may come back.
  std::lock_guard guard(files::file_system_lock());
  files::forget_all_files();
}

const std::string& device_root() {
  // The root is chosen at boot, before the system's threads run; callers hold no copy
  // across a change of root.
  return root_storage();
}

bool resolve_device_path(std::u16string_view device_path, std::string& linux_path) {
  files::ResolvedPath resolved;
  if (!files::resolve(device_path, resolved)) return false;
  linux_path = resolved.linux_path;
  return true;
}

namespace files {

namespace {

bool is_forbidden(char16_t c, LastComponent kind) {
  if (c < 0x20) return true;
  switch (c) {
    case u'<': case u'>': case u':': case u'"': case u'|':
      return true;
    case u'*': case u'?':
      return kind == LastComponent::plain;
    default:
      return false;
  }
}

// Splits at backslashes (and slashes, which a Linux name could never hold anyway).
std::vector<std::u16string_view> split_components(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == u'\\' || path[i] == u'/') {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The entry of `folder` whose name equals `name` ignoring case: the exact spelling when
// present, else the first in name order, so the choice is stable. Empty when none.
std::string find_entry(const std::string& folder, std::u16string_view name) {
  std::string exact = utf8_from_utf16(name);
  struct stat64 info;
  if (lstat64((folder + '/' + exact).c_str(), &info) == 0) return exact;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return {};
  std::string best;
  std::u16string best_wide;
  while (dirent64* entry = readdir64(dir.get())) {
    std::u16string wide;
    if (!utf16_from_utf8(entry->d_name, wide) || !equal_ignoring_case(wide, name)) continue;
    if (best.empty() || name_less(wide, best_wide)) {
      best = entry->d_name;
      best_wide = wide;
    }
  }
  return best;
}

bool is_folder(const std::string& path) {
  struct stat64 info;
  return stat64(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True when the existing path, links followed, stays inside the root.
bool stays_inside(const std::string& root, const std::string& path) {
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return false;
  std::string target = real;
  if (target == root) return true;
  return target.size() > root.size() && target.compare(0, root.size(), root) == 0 &&
         target[root.size()] == '/';
}

bool fail(DWORD error) {
  SetLastError(error);
  return false;
}

}  // namespace

bool resolve(std::u16string_view device_path, ResolvedPath& out, LastComponent last) {
  std::string root = current_root();
  if (root.empty() || device_path.empty()) return fail(ERROR_PATH_NOT_FOUND);
  std::vector<std::u16string_view> parts = split_components(device_path);
  for (size_t i = 0; i < parts.size(); ++i) {
    LastComponent kind = i + 1 == parts.size() ? last : LastComponent::plain;
    if (parts[i] == u"..") return fail(ERROR_ACCESS_DENIED);
    for (char16_t c : parts[i]) {
      if (is_forbidden(c, kind)) return fail(ERROR_INVALID_NAME);
    }
  }
  std::erase_if(parts, [](std::u16string_view part) { return part == u"."; });

  out = ResolvedPath{};
  std::string path = root;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::string entry = find_entry(path, parts[i]);
    if (entry.empty()) return fail(ERROR_PATH_NOT_FOUND);
    path += '/' + entry;
    if (!stays_inside(root, path)) return fail(ERROR_ACCESS_DENIED);
    if (!is_folder(path)) return fail(ERROR_PATH_NOT_FOUND);
  }
  out.parent = path;
  if (parts.empty()) {
    out.linux_path = root;
    out.exists = true;
    out.is_root = true;
    return true;
  }
  out.name = std::u16string(parts.back());
  std::string entry = last == LastComponent::plain ? find_entry(path, parts.back()) : "";
  out.exists = !entry.empty();
  out.linux_path = path + '/' + (out.exists ? entry : utf8_from_utf16(parts.back()));
  if (out.exists && !stays_inside(root, out.linux_path)) return fail(ERROR_ACCESS_DENIED);
  return true;
}

}  // namespace files
}  // namespace host
