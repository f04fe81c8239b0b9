// The graphics process as the engine knows it.
#pragma once

#include "kernel/internal/thread.h"

namespace host::gdi {

ProcessRef graphics_process();
// The caller holds gdi_lock, under which the process changes: the process or null.
const ProcessRef& graphics_process_locked();
void set_graphics_process(ProcessRef process);

}  // namespace host::gdi
