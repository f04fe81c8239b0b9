// A trace of the platform calls that mark the steps of a program's life (its start-up, the road
// of one event, its shutdown): each entry names the simulated process and thread that called,
// the call and a short text of its arguments, in the order the calls were made. The trace is
// off until a test switches it on; off, a traced call costs one flag test. It keeps the most
// recent entries only (call_trace_limit).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host {

struct CallTraceEntry {
  DWORD process_id;
  DWORD thread_id;
  std::string call;       // the platform's name of the call ("CreateFileMappingW")
  std::string arguments;  // a short text of the arguments that tell the step ("WexStartupInstanceCheck")
  DWORD time;             // the tick count when the call was made
};

constexpr size_t call_trace_limit = 65536;

// Starts (true) or stops (false) recording; starting empties the trace.
void set_call_trace(bool on);
bool call_trace_on();
// The entries since the last call, oldest first; the trace is emptied.
std::vector<CallTraceEntry> take_call_trace();

// One entry as "process/thread call(arguments)", for failure messages.
std::string describe(const CallTraceEntry& entry);

}  // namespace host
