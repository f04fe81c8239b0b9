// The registry file: read whole, written whole through a temporary file, a damaged one kept
// aside so that no later save overwrites it.
#include "registry/internal/store_file.h"

#include "registry/internal/key_tree.h"
#include "registry/internal/text_format.h"
#include "registry/internal/utf8.h"

#include <fcntl.h>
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

// Writes `text` to `temporary`, then renames it to `path`; false with errno set.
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
  if (ok) return true;
  ::unlink(temporary.c_str());
  errno = error;
  return false;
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
  std::string contents;
  if (!read_all(path, contents)) {
    int read_errno = errno;
    clear_live_registry();
    if (read_errno == ENOENT) {
      store_file().linux_path = path;
      return {};
    }
    // The file stays unused so that no save overwrites what could not be read.
    store_file().linux_path.clear();
    return store_failure(ERROR_CANTREAD,
                         "cannot read registry file " + path + ": " + std::strerror(read_errno));
  }
  store_file().linux_path = path;
  Hive hive;
  TextError error;
  if (!read_hive_text(contents, hive, error)) {
    clear_live_registry();
    std::string kept = path + ".damaged";
    std::rename(path.c_str(), kept.c_str());
    return store_failure(ERROR_REGISTRY_CORRUPT,
                         "registry file " + path + " is damaged at line " +
                             std::to_string(error.line) + ": " + error.message +
                             "; the registry starts empty, the file is kept as " + kept);
  }
  replace_live_hive(hive);
  return {};
}

RegistryStoreResult save_store_file(const std::string& path) {
  std::string temporary = path + ".tmp";
  if (replace_file(temporary, path, live_text())) return {};
  return store_failure(ERROR_CANTWRITE, "cannot write registry file " + path + " through " +
                                            temporary + ": " + std::strerror(errno));
}

LONG flush_to_store_file() {
  std::lock_guard guard(store_file().lock);
  if (store_file().linux_path.empty()) return ERROR_SUCCESS;
  return LONG(save_store_file(store_file().linux_path).error);
}

}  // namespace host::registry
