// The registry file: read whole, written whole through a temporary file renamed over the old
// one, with a last good copy beside it; a damaged one kept aside so that no later save
// overwrites it, and the registry restored from the last good copy.
#include "registry/internal/store_file.h"

#include "registry/internal/key_tree.h"
#include "registry/internal/text_format.h"
#include "registry/internal/utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The debug output, when the host offers it; without it messages go to standard error.
extern "C" void WINAPI OutputDebugStringW(LPCWSTR lpOutputString) __attribute__((weak));

namespace host::registry {
namespace {

// Empties the live registry and fills it from `hive`.
void replace_live_hive(const Hive& hive) {
  RegistryGuard guard(registry_lock());
  for (size_t i = 0; i < root_count; ++i) {
    clear_key(*live_hive().roots[i]);
    merge_key(*hive.roots[i], *live_hive().roots[i]);
  }
}

std::string live_text() {
  RegistryGuard guard(registry_lock());
  return write_hive_text(live_hive());
}

// The whole file; false with errno set when it cannot be read.
bool read_all(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    text.append(buffer, size_t(count));
  }
  int read_errno = count < 0 ? errno : 0;
  ::close(fd);
  errno = read_errno;
  return count == 0;
}

bool write_all(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t count = ::write(fd, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += size_t(count);
  }
  return true;
}

// The folder's entry of a renamed file reaches the medium only when the folder is flushed.
void flush_folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `text` to `temporary`, flushes it, renames it to `path` and flushes the folder: a cut
// at any moment leaves either the old file or the new one whole. False with errno set.
bool replace_file(const std::string& temporary, const std::string& path, const std::string& text) {
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) {
    flush_folder_of(path);
    return true;
  }
  ::unlink(temporary.c_str());
  errno = error;
  return false;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The last good copy beside the file: the registry as last saved or soundly loaded.
std::string last_good_path(const std::string& path) { return path + ".last"; }

// Keeps a damaged file (or whatever stands in its place) aside under a name no other file holds,
// so that neither a save nor a later damage overwrites it. The name kept, or "" when it stays.
std::string keep_aside(const std::string& path) {
  std::string kept = path + ".damaged";
  for (int number = 2; exists(kept); ++number) kept = path + ".damaged." + std::to_string(number);
  if (::rename(path.c_str(), kept.c_str()) != 0) return {};
  flush_folder_of(path);
  return kept;
}

enum class FileState { sound, missing, damaged };

// Reads and parses the registry file at `path` into `hive`; when damaged, `problem` says how.
// A file of no bytes is damaged: every save writes at least its heading line.
FileState read_registry_file(const std::string& path, Hive& hive, std::string& problem) {
  std::string contents;
  if (!read_all(path, contents)) {
    if (errno == ENOENT) return FileState::missing;
    problem = "cannot be read: " + std::string(std::strerror(errno));
    return FileState::damaged;
  }
  if (contents.empty()) {
    problem = "is empty";
    return FileState::damaged;
  }
  TextError error;
  if (!read_hive_text(contents, hive, error)) {
    problem = "is damaged at line " + std::to_string(error.line) + ": " + error.message;
    return FileState::damaged;
  }
  return FileState::sound;
}

void write_last_good_copy(const std::string& path, const std::string& text) {
  std::string copy = last_good_path(path);
  if (!replace_file(copy + ".tmp", copy, text))
    store_failure(ERROR_CANTWRITE, "cannot write the registry's last good copy " + copy + ": " + std::strerror(errno));
}

// The registry from the last good copy, written back as the file; false when there is no sound
// copy. A damaged copy is kept aside too (`kept_copy` names where), so that the next save, which
// writes a new copy, does not overwrite it.
bool restore_last_good_copy(const std::string& path, std::string& kept_copy) {
  Hive hive;
  std::string problem;
  FileState state = read_registry_file(last_good_path(path), hive, problem);
  if (state == FileState::damaged) kept_copy = keep_aside(last_good_path(path));
  if (state != FileState::sound) return false;
  replace_live_hive(hive);
  std::string text = live_text();
  if (!replace_file(path + ".tmp", path, text))
    store_failure(ERROR_CANTWRITE, "cannot write registry file " + path + ": " + std::strerror(errno));
  return true;
}

}  // namespace

StoreFile& store_file() {
  static StoreFile file;
  return file;
}

RegistryStoreResult store_failure(DWORD error, std::string message) {
  std::u16string wide;
  if (OutputDebugStringW && decode_utf8(message + "\n", wide)) {
    OutputDebugStringW(wide.c_str());
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  return {error, std::move(message)};
}

void clear_live_registry() { replace_live_hive(Hive()); }

RegistryStoreResult load_store_file(const std::string& path) {
  Hive hive;
  std::string problem;
  FileState state = read_registry_file(path, hive, problem);
  if (state == FileState::sound) {
    replace_live_hive(hive);
    store_file().linux_path = path;
    write_last_good_copy(path, live_text());
    return {};
  }
  std::string what = "registry file " + path;
  if (state == FileState::damaged) {
    std::string kept = keep_aside(path);
    if (kept.empty()) {
      // It could not be moved: it stays unused so that no save overwrites it.
      clear_live_registry();
      store_file().linux_path.clear();
      return store_failure(ERROR_CANTREAD, what + " " + problem + "; it cannot be kept aside, the registry starts empty");
    }
    what += " " + problem + ", kept as " + kept;
  } else {
    what += " is missing";
  }
  store_file().linux_path = path;
  std::string kept_copy;
  if (restore_last_good_copy(path, kept_copy)) {
    RegistryStoreResult restored = store_failure(ERROR_SUCCESS, what + "; the registry is restored from its last good copy " +
                                                                     last_good_path(path));
    restored.restored = true;
    return restored;
  }
  clear_live_registry();
  if (!kept_copy.empty()) what += "; its last good copy is damaged too, kept as " + kept_copy;
  if (state == FileState::missing && kept_copy.empty()) return {};
  return store_failure(problem.starts_with("cannot") ? ERROR_CANTREAD : ERROR_REGISTRY_CORRUPT,
                       what + "; the registry starts empty");
}

RegistryStoreResult save_store_file(const std::string& path) {
  std::string temporary = path + ".tmp";
  std::string text = live_text();
  if (replace_file(temporary, path, text)) {
    write_last_good_copy(path, text);
    return {};
  }
  return store_failure(ERROR_CANTWRITE, "cannot write registry file " + path + " through " +
                                            temporary + ": " + std::strerror(errno));
}

LONG flush_to_store_file() {
  std::lock_guard guard(store_file().lock);
  if (store_file().linux_path.empty()) return ERROR_SUCCESS;
  return LONG(save_store_file(store_file().linux_path).error);
}

}  // namespace host::registry
