// The reader program's process-wide state: one per process (each simulated process of the host
// has its own).
#include "program_state.h"

#include <host/process_local.h>

namespace {
ProcessLocal<PROGRAM_STATE> state_of_process;
}  // namespace

PROGRAM_STATE& program_state() { return state_of_process.get(); }
