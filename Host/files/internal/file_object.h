// An open file behind a HANDLE: a Linux descriptor with the access and sharing it was
// opened with. Not waitable.
#pragma once

#include <string>

#include "files/internal/file_store.h"
#include "kernel/internal/object.h"

namespace host::files {

class File : public KernelObject {
 public:
  File(int fd, FileKey key, DWORD access, DWORD share, std::string linux_path);
  ~File() override;  // closes the descriptor and leaves the open-file table
  const char* kind() const override { return "file"; }

  bool can_read() const { return (access & (GENERIC_READ | GENERIC_ALL)) != 0; }
  bool can_write() const { return (access & (GENERIC_WRITE | GENERIC_ALL)) != 0; }

  const int fd;
  const FileKey key;
  const DWORD access;
  const DWORD share;
  const std::string linux_path;
};

// The file behind `handle`, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<File> file_from_handle(HANDLE handle);

}  // namespace host::files
