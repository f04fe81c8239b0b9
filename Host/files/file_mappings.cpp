// File mappings: memory over the paging file (a memory file, zero-filled) or over an open
// file. Each view is its own Linux mapping of the same memory, so every view of a mapping,
// in any simulated process, sees the same bytes. Named mappings live in the one name space
// of kernel objects. A view belongs to the process that mapped it and goes when that process
// ends, as its address space does on the device: a mapping that only the views of ended
// processes held (a program killed by the phone's restart) is gone, and its name is free.
#include "kernel/internal/call_trace.h"
#include "files/internal/platform.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <vector>

#include "files/internal/file_errors.h"
#include "files/internal/file_object.h"
#include "files/internal/unicode_text.h"
#include "kernel/internal/object.h"
#include "kernel/internal/thread.h"

using namespace host;
using namespace host::files;

namespace {

// Views start on multiples of the platform's allocation granularity.
constexpr uint64_t allocation_granularity = 0x10000;

class FileMapping : public KernelObject {
 public:
  FileMapping(int fd, uint64_t size, DWORD protection, std::shared_ptr<File> file)
      : fd(fd), size(size), protection(protection), file(std::move(file)) {}
  ~FileMapping() override { close(fd); }
  const char* kind() const override { return "mapping"; }

  const int fd;  // the memory file, or a duplicate of the file's descriptor
  const uint64_t size;
  const DWORD protection;  // PAGE_READONLY, PAGE_READWRITE or PAGE_WRITECOPY
  const std::shared_ptr<File> file;  // keeps the mapped file open
};

struct View {
  std::shared_ptr<FileMapping> mapping;
  size_t length;
  DWORD process_id;  // the process that mapped it (0: a thread of no simulated process)
};

struct Views {
  std::mutex lock;
  std::map<uintptr_t, View> by_address;
};

Views& views() {
  static auto* state = new Views;
  return *state;
}

DWORD current_process_id() {
  const Thread& self = Thread::current();
  return self.process ? self.process->id : 0;
}

// The views of an ended process go. Its memory is unmapped only once its threads stopped; a
// thread that runs on (it never reached a wait) keeps the bytes it may still touch, but no
// longer the mapping, whose name is free for a new one.
void release_views_of(Process& process) {
  bool stopped;
  {
    KernelGuard guard(kernel_lock());
    stopped = process.running_threads == 0;
  }
  std::vector<std::shared_ptr<FileMapping>> released;  // may end outside the lock
  std::lock_guard guard(views().lock);
  auto& by_address = views().by_address;
  for (auto view = by_address.begin(); view != by_address.end();) {
    if (view->second.process_id != process.id) {
      ++view;
      continue;
    }
    if (stopped) munmap(reinterpret_cast<void*>(view->first), view->second.length);
    released.push_back(std::move(view->second.mapping));
    view = by_address.erase(view);
  }
}

// Registered with the first view, after the loader's own end hook (registered as the host
// library loads): the libraries' detach code, which may still read their views, runs first.
void release_views_at_process_end() {
  static const bool registered = [] {
    on_process_end(release_views_of);
    return true;
  }();
  (void)registered;
}

// The name of a mapped file (its last path component), for the test hooks' targets.
std::u16string file_name_of(const std::shared_ptr<File>& file) {
  std::u16string name;
  if (!file) return name;
  size_t slash = file->linux_path.find_last_of('/');
  utf16_from_utf8(slash == std::string::npos ? file->linux_path : file->linux_path.substr(slash + 1), name);
  return name;
}

bool mapping_must_fail(HANDLE file_handle, LPCWSTR name) {
  DWORD error = GetLastError();
  std::shared_ptr<File> file = file_handle != INVALID_HANDLE_VALUE ? file_from_handle(file_handle) : nullptr;
  SetLastError(error);  // the look-up's own error is not the call's
  return take_injected_mapping_failure(device_text(name), file_name_of(file));
}

HANDLE fail_null(DWORD error) {
  SetLastError(error);
  return nullptr;
}

std::shared_ptr<FileMapping> paging_file_mapping(uint64_t size, DWORD protection) {
  if (size == 0) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  int fd = memfd_create("mapping", MFD_CLOEXEC);
  if (fd < 0 || ftruncate64(fd, static_cast<off64_t>(size)) != 0) {
    if (fd >= 0) close(fd);
    return SetLastError(ERROR_NOT_ENOUGH_MEMORY), nullptr;
  }
  return std::make_shared<FileMapping>(fd, size, protection, nullptr);
}

std::shared_ptr<FileMapping> file_mapping(HANDLE file_handle, uint64_t size, DWORD protection) {
  std::shared_ptr<File> file = file_from_handle(file_handle);
  if (!file) return nullptr;
  bool writable = protection == PAGE_READWRITE;
  if (!file->can_read() || (writable && !file->can_write()))
    return SetLastError(ERROR_ACCESS_DENIED), nullptr;
  struct stat64 info;
  if (fstat64(file->fd, &info) != 0) return fail_from_errno(), nullptr;
  uint64_t file_size = static_cast<uint64_t>(info.st_size);
  if (size == 0) size = file_size;
  if (size == 0) return SetLastError(ERROR_FILE_INVALID), nullptr;
  if (size > file_size) {
    // Mapping more than the file holds grows the file, which needs write access.
    if (!writable) return SetLastError(ERROR_ACCESS_DENIED), nullptr;
    if (ftruncate64(file->fd, static_cast<off64_t>(size)) != 0) return fail_from_errno(), nullptr;
  }
  int fd = dup(file->fd);
  if (fd < 0) return fail_from_errno(), nullptr;
  return std::make_shared<FileMapping>(fd, size, protection, std::move(file));
}

std::shared_ptr<FileMapping> make_mapping(HANDLE file, uint64_t size, DWORD protection) {
  return file == INVALID_HANDLE_VALUE ? paging_file_mapping(size, protection)
                                      : file_mapping(file, size, protection);
}

// The mapping registered under `name`: null when there is none, and null with
// ERROR_INVALID_HANDLE in `error` when the name belongs to another kind of object.
std::shared_ptr<FileMapping> find_named(const std::u16string& name, DWORD& error) {
  error = ERROR_SUCCESS;
  ObjectRef found = named_object_find(name);
  if (!found) return nullptr;
  auto mapping = std::dynamic_pointer_cast<FileMapping>(found);
  if (!mapping) error = ERROR_INVALID_HANDLE;
  return mapping;
}

}  // namespace

extern "C" HANDLE WINAPI CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES,
                                            DWORD flProtect, DWORD dwMaximumSizeHigh,
                                            DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  host::trace_call("CreateFileMappingW", [&] {
    return host::trace_text(lpName) + " " + host::trace_number(dwMaximumSizeLow);
  });
  if (mapping_must_fail(hFile, lpName)) return nullptr;
  DWORD protection = flProtect & 0xFF;
  if (protection != PAGE_READONLY && protection != PAGE_READWRITE && protection != PAGE_WRITECOPY)
    return fail_null(ERROR_INVALID_PARAMETER);
  if (dwMaximumSizeHigh != 0) return fail_null(ERROR_NOT_ENOUGH_MEMORY);
  std::u16string name(device_text(lpName));
  std::shared_ptr<FileMapping> existing, made;
  DWORD error = ERROR_SUCCESS;
  if (!name.empty()) {
    KernelGuard guard(kernel_lock());
    existing = find_named(name, error);
  }
  if (error != ERROR_SUCCESS) return fail_null(error);
  if (!existing) {
    // Made outside the kernel lock: looking up the file handle takes that lock.
    made = make_mapping(hFile, dwMaximumSizeLow, protection);
    if (!made) return nullptr;
    if (!name.empty()) {
      KernelGuard guard(kernel_lock());
      existing = find_named(name, error);  // another thread may have been first
      if (!existing && error == ERROR_SUCCESS) {
        made->set_name(name);
        named_object_register(made);
      }
    }
    if (error != ERROR_SUCCESS) return fail_null(error);
  }
  HANDLE handle = handle_insert(existing ? existing : made);
  SetLastError(existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

extern "C" HANDLE WINAPI OpenFileMappingW(DWORD, BOOL, LPCWSTR lpName) {
  if (!lpName || !*lpName) return fail_null(ERROR_INVALID_PARAMETER);
  std::shared_ptr<FileMapping> mapping;
  DWORD error = ERROR_SUCCESS;
  {
    KernelGuard guard(kernel_lock());
    mapping = find_named(lpName, error);
  }
  if (error != ERROR_SUCCESS) return fail_null(error);
  if (!mapping) return fail_null(ERROR_FILE_NOT_FOUND);
  return handle_insert(mapping);
}

extern "C" LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                                       DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                                       SIZE_T dwNumberOfBytesToMap) {
  std::shared_ptr<FileMapping> mapping = handle_lookup_as<FileMapping>(hFileMappingObject);
  if (take_injected_view_failure(mapping ? mapping->name() : u"", mapping ? file_name_of(mapping->file) : u""))
    return nullptr;
  if (!mapping) return fail_null(ERROR_INVALID_HANDLE);
  bool copy = dwDesiredAccess == FILE_MAP_COPY;
  bool write = !copy && (dwDesiredAccess & FILE_MAP_WRITE) != 0;
  if (!copy && !write && !(dwDesiredAccess & FILE_MAP_READ))
    return fail_null(ERROR_INVALID_PARAMETER);
  if (write && mapping->protection != PAGE_READWRITE) return fail_null(ERROR_ACCESS_DENIED);
  uint64_t offset = (static_cast<uint64_t>(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
  if (offset % allocation_granularity != 0) return fail_null(ERROR_MAPPED_ALIGNMENT);
  if (offset >= mapping->size || dwNumberOfBytesToMap > mapping->size - offset)
    return fail_null(ERROR_INVALID_PARAMETER);
  size_t length = dwNumberOfBytesToMap != 0 ? dwNumberOfBytesToMap
                                            : static_cast<size_t>(mapping->size - offset);
  int protection = PROT_READ | (write || copy ? PROT_WRITE : 0);
  void* base = mmap64(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED, mapping->fd,
                      static_cast<off64_t>(offset));
  if (base == MAP_FAILED) return fail_null(ERROR_NOT_ENOUGH_MEMORY);
  release_views_at_process_end();
  std::lock_guard guard(views().lock);
  views().by_address.emplace(reinterpret_cast<uintptr_t>(base), View{mapping, length, current_process_id()});
  return base;
}

extern "C" BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress) {
  std::shared_ptr<FileMapping> released;  // the mapping may end here, outside the lock
  std::lock_guard guard(views().lock);
  auto found = views().by_address.find(reinterpret_cast<uintptr_t>(lpBaseAddress));
  if (found == views().by_address.end()) return fail_with(ERROR_INVALID_ADDRESS);
  munmap(const_cast<void*>(lpBaseAddress), found->second.length);
  released = std::move(found->second.mapping);
  views().by_address.erase(found);
  return TRUE;
}

// Views share the page cache with the file's reads and writes, so a flush has only to
// check the address; the bytes are pushed towards the disk without waiting.
extern "C" BOOL WINAPI FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush) {
  auto address = reinterpret_cast<uintptr_t>(lpBaseAddress);
  std::lock_guard guard(views().lock);
  auto after = views().by_address.upper_bound(address);
  if (after == views().by_address.begin()) return fail_with(ERROR_INVALID_ADDRESS);
  auto view = std::prev(after);
  uintptr_t end = view->first + view->second.length;
  if (address >= end) return fail_with(ERROR_INVALID_ADDRESS);
  size_t length = dwNumberOfBytesToFlush ? std::min<size_t>(dwNumberOfBytesToFlush, end - address)
                                         : end - address;
  uintptr_t page = address & ~static_cast<uintptr_t>(getpagesize() - 1);
  msync(reinterpret_cast<void*>(page), length + (address - page), MS_ASYNC);
  return TRUE;
}
