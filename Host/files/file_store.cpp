// Attributes, creation times and open-file sharing of the device's files.
#include "files/internal/platform.h"

#include <map>

#include "files/internal/file_store.h"
#include "files/internal/file_object.h"
#include "kernel/internal/modules.h"

namespace host::files {

namespace {

constexpr DWORD kept_attributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD data_access = GENERIC_READ | GENERIC_WRITE | GENERIC_ALL;

struct FileRecord {
  DWORD attributes = 0;
  std::optional<FILETIME> creation_time;
};

struct Store {
  std::map<FileKey, FileRecord> records;
  std::multimap<FileKey, File*> open_files;
};

Store& store() {
  static auto* state = new Store;
  return *state;
}

bool reads(DWORD access) { return (access & (GENERIC_READ | GENERIC_ALL)) != 0; }
bool writes(DWORD access) { return (access & (GENERIC_WRITE | GENERIC_ALL)) != 0; }

}  // namespace

FileKey key_of(const struct stat64& info) { return FileKey{info.st_dev, info.st_ino}; }

std::mutex& file_system_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

DWORD attributes_of(const struct stat64& info) {
  DWORD attributes = 0;
  auto found = store().records.find(key_of(info));
  if (found != store().records.end()) attributes = found->second.attributes;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool readable(const struct stat64& info) { return S_ISDIR(info.st_mode) || (info.st_mode & 0444) != 0; }

bool apply_attributes(const std::string& linux_path, DWORD attributes) {
  struct stat64 info;
  if (stat64(linux_path.c_str(), &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  if (mode != (info.st_mode & 07777) && chmod(linux_path.c_str(), mode) != 0) return false;
  DWORD kept = attributes & kept_attributes;
  if (kept != 0) {
    store().records[key_of(info)].attributes = kept;
  } else {
    auto found = store().records.find(key_of(info));
    if (found != store().records.end()) found->second.attributes = 0;
  }
  return true;
}

void forget_file(const FileKey& key) { store().records.erase(key); }

void forget_all_files() { store().records.clear(); }

void copy_file_record(const FileKey& from, const FileKey& to) {
  auto found = store().records.find(from);
  if (found == store().records.end()) {
    store().records.erase(to);
  } else {
    store().records[to] = FileRecord{found->second.attributes, std::nullopt};
  }
}

std::optional<FILETIME> stored_creation_time(const FileKey& key) {
  auto found = store().records.find(key);
  if (found == store().records.end()) return std::nullopt;
  return found->second.creation_time;
}

void set_creation_time(const FileKey& key, const FILETIME& time) {
  store().records[key].creation_time = time;
}

bool is_loaded_module(const FileKey& key) {
  return is_loaded_module_file(LoadedFile{key.device, key.inode});
}

bool is_mapped_module(const FileKey& key) {
  return is_mapped_module_file(LoadedFile{key.device, key.inode});
}

bool sharing_allows(const FileKey& key, DWORD access, DWORD share) {
  if ((access & data_access) == 0) return true;  // a query handle shares with everyone
  if (writes(access) && is_mapped_module(key)) return false;
  auto [first, last] = store().open_files.equal_range(key);
  for (auto it = first; it != last; ++it) {
    const File& other = *it->second;
    if ((other.access & data_access) == 0) continue;
    if (reads(access) && !(other.share & FILE_SHARE_READ)) return false;
    if (writes(access) && !(other.share & FILE_SHARE_WRITE)) return false;
    if (reads(other.access) && !(share & FILE_SHARE_READ)) return false;
    if (writes(other.access) && !(share & FILE_SHARE_WRITE)) return false;
  }
  return true;
}

// A loaded module's file counts as open: it cannot be deleted, moved or replaced.
bool is_open(const FileKey& key) {
  return is_open_by_handle(key) || is_loaded_module(key);
}

bool is_open_by_handle(const FileKey& key) { return store().open_files.count(key) != 0; }

void register_open(File* file) { store().open_files.emplace(file->key, file); }

void unregister_open(File* file) {
  auto [first, last] = store().open_files.equal_range(file->key);
  for (auto it = first; it != last; ++it) {
    if (it->second == file) {
      store().open_files.erase(it);
      return;
    }
  }
}

}  // namespace host::files
