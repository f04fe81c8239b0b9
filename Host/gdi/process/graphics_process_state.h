// The graphics process as the engine knows it.
#pragma once

#include "kernel/internal/thread.h"

namespace host::gdi {

ProcessRef graphics_process();
void set_graphics_process(ProcessRef process);

}  // namespace host::gdi
