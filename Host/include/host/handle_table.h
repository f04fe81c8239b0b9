// The kernel's handle table as tests see it: every open handle with the simulated process that
// opened it (created, opened or duplicated it), the kind of its object and the object's name.
// A handle stays in the table until it is closed, also after its process ended, so a test can
// tell what a program left open.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host {

struct OpenHandle {
  HANDLE handle;
  DWORD process_id;     // the process whose thread opened it
  std::string kind;     // "event", "mutex", "semaphore", "thread", "process", "mapping", ...
  std::u16string name;  // the object's name; empty when it has none
};

// The open handles that `process_id` opened, in handle order.
std::vector<OpenHandle> open_handles_of(DWORD process_id);
// Only those whose object is named (mappings, events, mutexes, semaphores).
std::vector<OpenHandle> named_objects_of(DWORD process_id);
// The names of every named object that still exists, whoever holds it, sorted.
std::vector<std::u16string> named_objects();

// Closes every handle that `process_id` opened, as the phone's restart clears what the
// processes it ended left open; an object goes once no other handle holds it (so a named
// object's name is free again). Returns how many were closed.
size_t close_handles_of(DWORD process_id);

// One entry as "kind 'name' (0x1234)", for failure messages.
std::string describe(const OpenHandle& handle);

}  // namespace host
