// The loader's view of modules: deliverables built as shared objects, loaded once into the
// Linux process and attached separately to each simulated process. A module that every process
// which attached it has left, and that all ended, leaves memory at the next load, so that it
// starts again from fresh data.
#pragma once

#include "kernel/internal/thread.h"

#include <host/module_resources.h>
#include <sys/stat.h>

#include <compare>
#include <functional>
#include <string>
#include <vector>

namespace host {

// A file by its identity, so that any path or letter case of it is the same file.
struct LoadedFile {
  dev_t device = 0;
  ino64_t inode = 0;
  auto operator<=>(const LoadedFile&) const = default;
};

// Whether a module loaded from this file is attached to any process. As on the device, such a
// file cannot be written, deleted or replaced meanwhile.
bool is_loaded_module_file(const LoadedFile& file);
// Whether the host maps a module from this file, attached to a process or not. A module stays
// in memory until every process that attached it has ended, and may run its code again until
// then, so such a file is never written in place (a new file may still take its name once no
// process has it loaded).
bool is_mapped_module_file(const LoadedFile& file);

struct ModuleInfo {
  HMODULE handle;               // the base address where the loader put it
  uintptr_t base;
  size_t size;
  std::u16string device_path;   // "\Windows\qvl_mem.dll"
  std::u16string file_name;     // "qvl_mem.dll"
  bool is_program;
};

// Opens a program file for CreateProcessW (loaded, not attached) on behalf of `process`, whose
// first thread attaches it later: the module stays in memory until that process has ended, even
// when every earlier run of the program ends before that thread gets to run. Null and the last
// error set when the file is missing or is no program.
HMODULE open_program(const std::u16string& device_path, const ProcessRef& process);
// The program's entry, or null.
HOST_WINMAIN program_entry(HMODULE program);
// Attaches a module (and the deliverables it links) to the calling thread's process.
bool attach_module(HMODULE module);
// Attaches the libraries named in the inject list of the registry to the calling process.
void attach_injected_libraries();
// Calls every library attached to the calling thread's process with DLL_THREAD_ATTACH (load
// order) or DLL_THREAD_DETACH (reverse order), skipping those that disabled thread calls.
void notify_thread_event(DWORD reason);
// The resource table of a module (null: the calling process's program); false when the
// handle names no module. A module without resources gives a null table.
bool module_resources(HMODULE module, const HOST_MODULE_RESOURCE*& table);
// Reads the resource table of a module file, opened by its device path without being attached
// (the shell reads a program's icons this way): `read` gets the table (null: none) while the
// module is held in memory, and the module is no longer held once it returns, so that a
// program read while it runs still leaves memory when its process ends. False with
// ERROR_FILE_NOT_FOUND or ERROR_BAD_EXE_FORMAT when it is no module file.
bool read_module_file_resources(const std::u16string& device_path,
                                const std::function<void(const HOST_MODULE_RESOURCE*)>& read);
// Modules attached to a process, in load order (toolhelp reads this); lock not held.
std::vector<ModuleInfo> modules_of(DWORD process_id);
// The module that contains an address, if any.
bool module_containing(const void* address, ModuleInfo& info);

}  // namespace host
