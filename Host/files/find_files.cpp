// FindFirstFileW / FindNextFileW / FindClose: a snapshot of the matching entries of one
// folder, in name order (case-insensitive), so that a search is repeatable.
#include "files/internal/platform.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "files/internal/device_paths.h"
#include "files/internal/file_errors.h"
#include "files/internal/file_store.h"
#include "files/internal/file_times.h"
#include "files/internal/unicode_text.h"
#include "kernel/internal/object.h"

using namespace host;
using namespace host::files;

namespace {

class FileSearch : public KernelObject {
 public:
  const char* kind() const override { return "find"; }
  std::vector<WIN32_FIND_DATAW> found;
  size_t next = 0;
};

WIN32_FIND_DATAW describe(const std::u16string& name, const struct stat64& info) {
  WIN32_FIND_DATAW data{};
  data.dwFileAttributes = attributes_of(info);
  std::optional<FILETIME> created = stored_creation_time(key_of(info));
  data.ftCreationTime = created ? *created : filetime_from_timespec(info.st_mtim);
  data.ftLastAccessTime = filetime_from_timespec(info.st_atim);
  data.ftLastWriteTime = filetime_from_timespec(info.st_mtim);
  uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size);
  std::copy(name.begin(), name.end(), data.cFileName);
  return data;
}

// The entries of `folder` that match `pattern`, sorted. Lock held.
std::vector<WIN32_FIND_DATAW> matching_entries(const std::string& folder,
                                               std::u16string_view pattern) {
  std::vector<std::pair<std::u16string, WIN32_FIND_DATAW>> entries;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return {};
  while (dirent64* entry = readdir64(dir.get())) {
    std::string_view linux_name = entry->d_name;
    if (linux_name == "." || linux_name == "..") continue;
    std::u16string name;
    if (!utf16_from_utf8(linux_name, name) || name.size() >= MAX_PATH) continue;
    if (!wildcard_match(pattern, name)) continue;
    struct stat64 info;
    if (stat64((folder + '/' + entry->d_name).c_str(), &info) != 0) continue;
    entries.emplace_back(name, describe(name, info));
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return name_less(a.first, b.first); });
  std::vector<WIN32_FIND_DATAW> sorted;
  for (auto& entry : entries) sorted.push_back(entry.second);
  return sorted;
}

}  // namespace

extern "C" HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (take_injected_failure()) return INVALID_HANDLE_VALUE;
  if (!lpFileName || !lpFindFileData)
    return fail_with(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  auto search = std::make_shared<FileSearch>();
  {
    std::lock_guard guard(file_system_lock());
    ResolvedPath path;
    if (!resolve(device_text(lpFileName), path, LastComponent::pattern))
      return INVALID_HANDLE_VALUE;
    if (path.is_root) return fail_with(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
    search->found = matching_entries(path.parent, path.name);
  }
  if (search->found.empty()) return fail_with(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
  *lpFindFileData = search->found[search->next++];
  return handle_insert(search);
}

extern "C" BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  std::shared_ptr<FileSearch> search = handle_lookup_as<FileSearch>(hFindFile);
  if (!search) return fail_with(ERROR_INVALID_HANDLE);
  std::lock_guard guard(file_system_lock());
  if (search->next >= search->found.size()) return fail_with(ERROR_NO_MORE_FILES);
  *lpFindFileData = search->found[search->next++];
  return TRUE;
}

extern "C" BOOL WINAPI FindClose(HANDLE hFindFile) {
  if (!handle_lookup_as<FileSearch>(hFindFile) || !handle_close(hFindFile))
    return fail_with(ERROR_INVALID_HANDLE);
  return TRUE;
}
