// Error translation and the test hooks of the file system.
#include "files/internal/platform.h"

#include <errno.h>

#include <mutex>

#include "files/internal/file_errors.h"
#include "files/internal/unicode_text.h"
#include "host/file_hooks.h"

namespace host {

namespace {

struct Hooks {
  std::mutex lock;
  std::optional<DWORD> failure;
  std::optional<DWORD> short_write;
  std::optional<DWORD> mapping_failure;
  std::optional<DWORD> view_failure;
  std::u16string mapping_target;  // empty: any mapping
  std::u16string view_target;
};


Hooks& hooks() {
  static auto* state = new Hooks;
  return *state;
}

bool take_failure(std::optional<DWORD>& armed) {
  std::lock_guard guard(hooks().lock);
  if (!armed) return false;
  SetLastError(*armed);
  armed.reset();
  return true;
}

// An armed failure for mappings: taken when it has no target or the target names the mapping
// or its file.
bool take_targeted_failure(std::optional<DWORD>& armed, const std::u16string& target,
                           std::u16string_view mapping_name, std::u16string_view file_name) {
  std::lock_guard guard(hooks().lock);
  if (!armed) return false;
  if (!target.empty() && !files::equal_ignoring_case(target, mapping_name) &&
      !files::equal_ignoring_case(target, file_name))
    return false;
  SetLastError(*armed);
  armed.reset();
  return true;
}

}  // namespace

void fail_next_file_operation(DWORD error) {
  std::lock_guard guard(hooks().lock);
  hooks().failure = error;
}

void shorten_next_file_write(DWORD bytes) {
  std::lock_guard guard(hooks().lock);
  hooks().short_write = bytes;
}

void fail_next_file_mapping(DWORD error, const char16_t* target) {
  std::lock_guard guard(hooks().lock);
  hooks().mapping_failure = error;
  hooks().mapping_target = files::device_text(target);
}

void fail_next_map_view(DWORD error, const char16_t* target) {
  std::lock_guard guard(hooks().lock);
  hooks().view_failure = error;
  hooks().view_target = files::device_text(target);
}

void clear_file_hooks() {
  std::lock_guard guard(hooks().lock);
  hooks().failure.reset();
  hooks().short_write.reset();
  hooks().mapping_failure.reset();
  hooks().view_failure.reset();
}

namespace files {

DWORD error_from_errno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EISDIR: case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC: case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_BUSY;
    default: return ERROR_GEN_FAILURE;
  }
}

bool fail_from_errno() {
  SetLastError(error_from_errno(errno));
  return false;
}

bool fail_with(DWORD error) {
  SetLastError(error);
  return false;
}

bool take_injected_failure() { return take_failure(hooks().failure); }
bool take_injected_mapping_failure(std::u16string_view mapping_name, std::u16string_view file_name) {
  return take_targeted_failure(hooks().mapping_failure, hooks().mapping_target, mapping_name, file_name);
}

bool take_injected_view_failure(std::u16string_view mapping_name, std::u16string_view file_name) {
  return take_targeted_failure(hooks().view_failure, hooks().view_target, mapping_name, file_name);
}

std::optional<DWORD> take_short_write() {
  std::lock_guard guard(hooks().lock);
  std::optional<DWORD> bytes = hooks().short_write;
  hooks().short_write.reset();
  return bytes;
}

}  // namespace files
}  // namespace host
