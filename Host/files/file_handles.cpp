// CreateFileW and the calls on open file handles.
#include "kernel/internal/call_trace.h"
#include "files/internal/platform.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "files/internal/device_paths.h"
#include "files/internal/file_errors.h"
#include "files/internal/file_object.h"
#include "files/internal/file_times.h"
#include "files/internal/unicode_text.h"

using namespace host;
using namespace host::files;

namespace {

HANDLE fail_open(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

int open_flags(DWORD access) {
  bool read = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
  bool write = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
  int flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
  return flags | O_CLOEXEC | O_LARGEFILE;
}

// Checks the disposition against an existing file and opens it. Lock held.
std::shared_ptr<File> open_existing(const ResolvedPath& path, DWORD access, DWORD share,
                                    DWORD disposition, DWORD attributes) {
  struct stat64 info;
  if (stat64(path.linux_path.c_str(), &info) != 0) return fail_from_errno(), nullptr;
  if (S_ISDIR(info.st_mode)) return fail_with(ERROR_ACCESS_DENIED), nullptr;
  if (disposition == CREATE_NEW) return fail_with(ERROR_FILE_EXISTS), nullptr;
  bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  bool writes = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
  bool reads = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
  if ((attributes_of(info) & FILE_ATTRIBUTE_READONLY) && (writes || truncates))
    return fail_with(ERROR_ACCESS_DENIED), nullptr;
  if (reads && !readable(info)) return fail_with(ERROR_ACCESS_DENIED), nullptr;
  if (!sharing_allows(key_of(info), access, share))
    return fail_with(ERROR_SHARING_VIOLATION), nullptr;
  int fd = open(path.linux_path.c_str(), open_flags(access) | (truncates ? O_TRUNC : 0));
  if (fd < 0) return fail_from_errno(), nullptr;
  if (truncates) stamp_last_write(fd);
  if (disposition == CREATE_ALWAYS) apply_attributes(path.linux_path, attributes);
  return std::make_shared<File>(fd, key_of(info), access, share, path.linux_path);
}

// Creates a new file with its attributes. Lock held.
std::shared_ptr<File> create_new(const ResolvedPath& path, DWORD access, DWORD share,
                                 DWORD attributes) {
  int fd = open(path.linux_path.c_str(), open_flags(access) | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return fail_from_errno(), nullptr;
  struct stat64 info;
  fstat64(fd, &info);
  forget_file(key_of(info));  // a reused inode starts clean
  stamp_last_write(fd);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  set_creation_time(key_of(info), now);
  apply_attributes(path.linux_path, attributes);
  return std::make_shared<File>(fd, key_of(info), access, share, path.linux_path);
}

}  // namespace

extern "C" HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess,
                                     DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                                     DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                                     HANDLE) {
  host::trace_call("CreateFileW", [&] { return host::trace_text(lpFileName); });
  if (take_injected_failure()) return INVALID_HANDLE_VALUE;
  if (!lpFileName) return fail_open(ERROR_PATH_NOT_FOUND);
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING)
    return fail_open(ERROR_INVALID_PARAMETER);
  bool writes = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;
  if (dwCreationDisposition == TRUNCATE_EXISTING && !writes)
    return fail_open(ERROR_INVALID_PARAMETER);
  DWORD attributes = dwFlagsAndAttributes & 0xFFFF & ~FILE_ATTRIBUTE_DIRECTORY;

  std::shared_ptr<File> file;
  bool existed = false;
  {
    std::lock_guard guard(file_system_lock());
    ResolvedPath path;
    if (!resolve(device_text(lpFileName), path)) return INVALID_HANDLE_VALUE;
    if (path.is_root) return fail_open(ERROR_ACCESS_DENIED);
    existed = path.exists;
    if (existed) {
      file = open_existing(path, dwDesiredAccess, dwShareMode, dwCreationDisposition, attributes);
    } else if (dwCreationDisposition == OPEN_EXISTING ||
               dwCreationDisposition == TRUNCATE_EXISTING) {
      return fail_open(ERROR_FILE_NOT_FOUND);
    } else {
      file = create_new(path, dwDesiredAccess, dwShareMode, attributes);
    }
    if (!file) return INVALID_HANDLE_VALUE;
    register_open(file.get());
  }
  bool reports_existing = existed && (dwCreationDisposition == CREATE_ALWAYS ||
                                      dwCreationDisposition == OPEN_ALWAYS);
  HANDLE handle = handle_insert(file);
  SetLastError(reports_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// On the device a file meant for mapping is opened by its own call; here it is an
// ordinary file handle, which CreateFileMappingW keeps open for as long as it needs it.
extern "C" HANDLE WINAPI CreateFileForMappingW(LPCWSTR lpFileName, DWORD dwDesiredAccess,
                                               DWORD dwShareMode,
                                               LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                               DWORD dwCreationDisposition,
                                               DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  return CreateFileW(lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes,
                     dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile);
}

extern "C" BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                                LPDWORD lpNumberOfBytesRead, LPOVERLAPPED) {
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  if (take_injected_failure()) return FALSE;
  std::shared_ptr<File> file = file_from_handle(hFile);
  if (!file) return FALSE;
  if (!file->can_read()) return fail_with(ERROR_ACCESS_DENIED);
  auto* bytes = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToRead) {
    ssize_t got = read(file->fd, bytes + done, nNumberOfBytesToRead - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail_from_errno();
    if (got == 0) break;
    done += static_cast<DWORD>(got);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

extern "C" BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                 LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  if (take_injected_failure()) return FALSE;
  std::shared_ptr<File> file = file_from_handle(hFile);
  if (!file) return FALSE;
  if (!file->can_write()) return fail_with(ERROR_ACCESS_DENIED);
  DWORD wanted = nNumberOfBytesToWrite;
  if (std::optional<DWORD> cut = take_short_write()) wanted = std::min(wanted, *cut);
  const auto* bytes = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  while (done < wanted) {
    ssize_t put = write(file->fd, bytes + done, wanted - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return fail_from_errno();
    done += static_cast<DWORD>(put);
  }
  if (done != 0) stamp_last_write(file->fd);
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

extern "C" DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove,
                                       PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  if (take_injected_failure()) return INVALID_SET_FILE_POINTER;
  std::shared_ptr<File> file = file_from_handle(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  if (dwMoveMethod > FILE_END) return fail_with(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  int64_t distance = lDistanceToMove;
  if (lpDistanceToMoveHigh) {
    uint64_t high = static_cast<uint64_t>(*lpDistanceToMoveHigh) << 32;
    distance = static_cast<int64_t>(high | static_cast<DWORD>(lDistanceToMove));
  }
  // The base is read without moving the pointer, so a refused move leaves it where it was.
  int64_t base = 0;
  struct stat64 info;
  if (dwMoveMethod == FILE_CURRENT) base = lseek64(file->fd, 0, SEEK_CUR);
  if (dwMoveMethod == FILE_END) base = fstat64(file->fd, &info) == 0 ? info.st_size : -1;
  if (base < 0) return fail_from_errno(), INVALID_SET_FILE_POINTER;
  int64_t target = base + distance;
  if (target < 0) return fail_with(ERROR_NEGATIVE_SEEK), INVALID_SET_FILE_POINTER;
  if (!lpDistanceToMoveHigh && target > 0xFFFFFFFELL)
    return fail_with(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  if (lseek64(file->fd, target, SEEK_SET) < 0) return fail_from_errno(), INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(target >> 32);
  // A position whose low word looks like the failure value is told apart by the error.
  if (static_cast<DWORD>(target) == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
  return static_cast<DWORD>(target);
}

extern "C" BOOL WINAPI SetEndOfFile(HANDLE hFile) {
  if (take_injected_failure()) return FALSE;
  std::shared_ptr<File> file = file_from_handle(hFile);
  if (!file) return FALSE;
  if (!file->can_write()) return fail_with(ERROR_ACCESS_DENIED);
  int64_t position = lseek64(file->fd, 0, SEEK_CUR);
  if (position < 0 || ftruncate64(file->fd, position) != 0) return fail_from_errno();
  stamp_last_write(file->fd);
  return TRUE;
}

extern "C" DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  std::shared_ptr<File> file = file_from_handle(hFile);
  if (!file) return INVALID_FILE_SIZE;
  struct stat64 info;
  if (fstat64(file->fd, &info) != 0) return fail_from_errno(), INVALID_FILE_SIZE;
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  if (static_cast<DWORD>(size) == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

// Written bytes are in the Linux kernel as soon as WriteFile returns; the simulated phone
// has no power loss to guard against, so there is nothing further to flush.
extern "C" BOOL WINAPI FlushFileBuffers(HANDLE hFile) { return file_from_handle(hFile) != nullptr; }

extern "C" BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime,
                                   LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  std::shared_ptr<File> file = file_from_handle(hFile);
  if (!file) return FALSE;
  struct stat64 info;
  if (fstat64(file->fd, &info) != 0) return fail_from_errno();
  if (lpCreationTime) {
    std::lock_guard guard(file_system_lock());
    std::optional<FILETIME> set = stored_creation_time(file->key);
    *lpCreationTime = set ? *set : filetime_from_timespec(info.st_mtim);
  }
  if (lpLastAccessTime) *lpLastAccessTime = filetime_from_timespec(info.st_atim);
  if (lpLastWriteTime) *lpLastWriteTime = filetime_from_timespec(info.st_mtim);
  return TRUE;
}

extern "C" BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime,
                                   const FILETIME* lpLastAccessTime,
                                   const FILETIME* lpLastWriteTime) {
  if (take_injected_failure()) return FALSE;
  std::shared_ptr<File> file = file_from_handle(hFile);
  if (!file) return FALSE;
  if (!file->can_write()) return fail_with(ERROR_ACCESS_DENIED);
  struct timespec times[2];
  times[0].tv_nsec = times[1].tv_nsec = UTIME_OMIT;
  if (lpLastAccessTime) times[0] = timespec_from_filetime(*lpLastAccessTime);
  if (lpLastWriteTime) times[1] = timespec_from_filetime(*lpLastWriteTime);
  if (futimens(file->fd, times) != 0) return fail_from_errno();
  if (lpCreationTime) {
    std::lock_guard guard(file_system_lock());
    set_creation_time(file->key, *lpCreationTime);
  }
  return TRUE;
}
