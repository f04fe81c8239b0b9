// Calls on files and folders by name: delete, move, copy, folders, attributes, temp path.
#include "kernel/internal/call_trace.h"
#include "files/internal/platform.h"

#include <stdio.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "files/internal/device_paths.h"
#include "files/internal/file_errors.h"
#include "files/internal/file_store.h"
#include "files/internal/unicode_text.h"

using namespace host;
using namespace host::files;

namespace {

// Resolves a name that must exist; ERROR_FILE_NOT_FOUND otherwise. Lock held.
bool resolve_existing(LPCWSTR name, ResolvedPath& path, struct stat64& info) {
  if (!name) return fail_with(ERROR_PATH_NOT_FOUND);
  if (!resolve(device_text(name), path)) return false;
  if (!path.exists || stat64(path.linux_path.c_str(), &info) != 0)
    return fail_with(ERROR_FILE_NOT_FOUND);
  return true;
}

bool copy_bytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(to, buffer + done, got - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
  }
}

// Copies the bytes, the write time and the attributes of `source` over `target`. Lock held.
bool copy_file_contents(const std::string& source, const struct stat64& source_info,
                        const std::string& target) {
  int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return fail_from_errno();
  int to = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (to < 0) {
    close(from);
    return fail_from_errno();
  }
  bool copied = copy_bytes(from, to);
  int saved = errno;
  struct timespec times[2] = {source_info.st_atim, source_info.st_mtim};
  futimens(to, times);
  struct stat64 target_info;
  fstat64(to, &target_info);
  close(from);
  close(to);
  if (!copied) {
    errno = saved;
    return fail_from_errno();
  }
  copy_file_record(key_of(source_info), key_of(target_info));
  apply_attributes(target, attributes_of(source_info));
  return true;
}

}  // namespace

extern "C" BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
  if (take_injected_failure()) return FALSE;
  std::lock_guard guard(file_system_lock());
  ResolvedPath path;
  struct stat64 info;
  if (!resolve_existing(lpFileName, path, info)) return FALSE;
  if (S_ISDIR(info.st_mode)) return fail_with(ERROR_ACCESS_DENIED);
  if (attributes_of(info) & FILE_ATTRIBUTE_READONLY) return fail_with(ERROR_ACCESS_DENIED);
  if (is_open(key_of(info))) return fail_with(ERROR_SHARING_VIOLATION);
  if (unlink(path.linux_path.c_str()) != 0) return fail_from_errno();
  forget_file(key_of(info));
  return TRUE;
}

extern "C" BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  if (take_injected_failure()) return FALSE;
  std::lock_guard guard(file_system_lock());
  ResolvedPath source, target;
  struct stat64 info;
  if (!resolve_existing(lpExistingFileName, source, info)) return FALSE;
  if (source.is_root) return fail_with(ERROR_ACCESS_DENIED);
  if (!lpNewFileName) return fail_with(ERROR_PATH_NOT_FOUND);
  if (!resolve(device_text(lpNewFileName), target)) return FALSE;
  if (target.is_root) return fail_with(ERROR_ALREADY_EXISTS);
  std::string destination = target.linux_path;
  if (target.exists) {
    // Only a change of letter case within one folder renames a file onto "itself".
    if (target.linux_path != source.linux_path) return fail_with(ERROR_ALREADY_EXISTS);
    destination = target.parent + '/' + utf8_from_utf16(target.name);
    if (destination == source.linux_path) return TRUE;
  }
  // A loaded module's file may be renamed, as on the device: the processes that loaded it go on
  // running it under its new name (which still cannot be deleted), and its old name is free for
  // a new file. A file open through a handle stays where it is.
  if (!S_ISDIR(info.st_mode) && is_open_by_handle(key_of(info))) return fail_with(ERROR_SHARING_VIOLATION);
  // Never replaces: the target may not appear between the check and the rename.
  if (renameat2(AT_FDCWD, source.linux_path.c_str(), AT_FDCWD, destination.c_str(),
                RENAME_NOREPLACE) != 0) {
    if (errno == EINVAL && S_ISDIR(info.st_mode)) return fail_with(ERROR_ACCESS_DENIED);
    return fail_from_errno();
  }
  return TRUE;
}

// The destination keeps its name and attributes; its bytes are the source's. One rename, so a
// reader sees the old or the new content, never neither.
extern "C" BOOL WINAPI DeleteAndRenameFile(LPCWSTR lpszDestFile, LPCWSTR lpszSourceFile) {
  if (take_injected_failure()) return FALSE;
  std::lock_guard guard(file_system_lock());
  ResolvedPath target, source;
  struct stat64 target_info, source_info;
  if (!resolve_existing(lpszDestFile, target, target_info)) return FALSE;
  if (!resolve_existing(lpszSourceFile, source, source_info)) return FALSE;
  if (S_ISDIR(target_info.st_mode) || S_ISDIR(source_info.st_mode))
    return fail_with(ERROR_ACCESS_DENIED);
  if (attributes_of(target_info) & FILE_ATTRIBUTE_READONLY) return fail_with(ERROR_ACCESS_DENIED);
  if (key_of(target_info) == key_of(source_info)) return fail_with(ERROR_SHARING_VIOLATION);
  if (is_open(key_of(target_info)) || is_open(key_of(source_info)))
    return fail_with(ERROR_SHARING_VIOLATION);
  DWORD kept_attributes = attributes_of(target_info);
  if (rename(source.linux_path.c_str(), target.linux_path.c_str()) != 0) return fail_from_errno();
  copy_file_record(key_of(target_info), key_of(source_info));
  forget_file(key_of(target_info));
  apply_attributes(target.linux_path, kept_attributes);
  return TRUE;
}

extern "C" BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName,
                                 BOOL bFailIfExists) {
  if (take_injected_failure()) return FALSE;
  std::lock_guard guard(file_system_lock());
  ResolvedPath source, target;
  struct stat64 info;
  if (!resolve_existing(lpExistingFileName, source, info)) return FALSE;
  if (S_ISDIR(info.st_mode)) return fail_with(ERROR_ACCESS_DENIED);
  if (!lpNewFileName) return fail_with(ERROR_PATH_NOT_FOUND);
  if (!resolve(device_text(lpNewFileName), target)) return FALSE;
  if (target.is_root) return fail_with(ERROR_ACCESS_DENIED);
  if (target.exists) {
    struct stat64 existing;
    if (stat64(target.linux_path.c_str(), &existing) != 0) return fail_from_errno();
    if (bFailIfExists) return fail_with(ERROR_FILE_EXISTS);
    if (S_ISDIR(existing.st_mode)) return fail_with(ERROR_ACCESS_DENIED);
    if (attributes_of(existing) & FILE_ATTRIBUTE_READONLY) return fail_with(ERROR_ACCESS_DENIED);
    if (key_of(existing) == key_of(info)) return fail_with(ERROR_SHARING_VIOLATION);
    if (is_open(key_of(existing)) || is_mapped_module(key_of(existing)))
      return fail_with(ERROR_SHARING_VIOLATION);
  }
  return copy_file_contents(source.linux_path, info, target.linux_path);
}

extern "C" BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  host::trace_call("CreateDirectoryW", [&] { return host::trace_text(lpPathName); });
  if (take_injected_failure()) return FALSE;
  std::lock_guard guard(file_system_lock());
  ResolvedPath path;
  if (!lpPathName) return fail_with(ERROR_PATH_NOT_FOUND);
  if (!resolve(device_text(lpPathName), path)) return FALSE;
  if (path.exists) return fail_with(ERROR_ALREADY_EXISTS);
  if (mkdir(path.linux_path.c_str(), 0777) != 0) return fail_from_errno();
  struct stat64 info;
  if (stat64(path.linux_path.c_str(), &info) == 0) forget_file(key_of(info));
  return TRUE;
}

extern "C" BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName) {
  if (take_injected_failure()) return FALSE;
  std::lock_guard guard(file_system_lock());
  ResolvedPath path;
  struct stat64 info;
  if (!resolve_existing(lpPathName, path, info)) return FALSE;
  if (path.is_root) return fail_with(ERROR_ACCESS_DENIED);
  if (!S_ISDIR(info.st_mode)) return fail_with(ERROR_DIRECTORY);
  if (attributes_of(info) & FILE_ATTRIBUTE_READONLY) return fail_with(ERROR_ACCESS_DENIED);
  if (rmdir(path.linux_path.c_str()) != 0) {
    if (errno == EEXIST) errno = ENOTEMPTY;
    return fail_from_errno();
  }
  forget_file(key_of(info));
  return TRUE;
}

extern "C" DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
  if (take_injected_failure()) return INVALID_FILE_ATTRIBUTES;
  std::lock_guard guard(file_system_lock());
  ResolvedPath path;
  struct stat64 info;
  if (!resolve_existing(lpFileName, path, info)) return INVALID_FILE_ATTRIBUTES;
  return attributes_of(info);
}

extern "C" BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  if (take_injected_failure()) return FALSE;
  std::lock_guard guard(file_system_lock());
  ResolvedPath path;
  struct stat64 info;
  if (!resolve_existing(lpFileName, path, info)) return FALSE;
  if (path.is_root) return fail_with(ERROR_ACCESS_DENIED);
  if (!apply_attributes(path.linux_path, dwFileAttributes & ~FILE_ATTRIBUTE_DIRECTORY))
    return fail_from_errno();
  return TRUE;
}

// The device's folder for temporary files, made when first asked for.
extern "C" DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  static constexpr char16_t temp_path[] = u"\\Temp\\";
  constexpr DWORD length = sizeof temp_path / sizeof temp_path[0] - 1;
  {
    std::lock_guard guard(file_system_lock());
    ResolvedPath path;
    struct stat64 info;
    if (resolve(u"\\Temp", path) && !path.exists && mkdir(path.linux_path.c_str(), 0777) == 0 &&
        stat64(path.linux_path.c_str(), &info) == 0)
      forget_file(key_of(info));
  }
  if (!lpBuffer || nBufferLength <= length) return length + 1;
  std::copy(temp_path, temp_path + length + 1, lpBuffer);
  return length;
}
