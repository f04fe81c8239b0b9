// Recording into the call trace (host/call_trace.h) from the host's platform calls. A traced
// call names itself and describes its arguments only when the trace is on, so off it costs one
// flag test.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <utility>

namespace host {

extern std::atomic<bool> call_trace_recording;

void record_traced_call(const char* call, std::string arguments);

// Records `call` with the text `describe()` returns.
template <class Describe>
inline void trace_call(const char* call, Describe&& describe) {
  if (call_trace_recording.load(std::memory_order_relaxed))
    record_traced_call(call, std::forward<Describe>(describe)());
}

inline void trace_call(const char* call) {
  if (call_trace_recording.load(std::memory_order_relaxed)) record_traced_call(call, {});
}

// Argument texts: a wide string as UTF-8 ("" for null; "#n" for an atom passed as a name),
// a number in decimal, a number in hexadecimal.
std::string trace_text(LPCWSTR text);
std::string trace_number(long long value);
std::string trace_hex(unsigned long value);

}  // namespace host
