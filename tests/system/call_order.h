// Orders of platform calls checked against the host's call trace: the expected steps must
// appear in the trace in their order (other calls may come between); a failure names the first
// step not found and prints the expected and the actual order.
#pragma once

#include <host/call_trace.h>

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace phone_test {

// One step: the call that marks it, a part of its argument text (empty: any) and whose call it
// is, the program's own thread (`main`), another of its threads, or any thread of `process`.
enum class CallThread { main, other, any };

struct ExpectedCall {
  const char* step;
  const char* call;
  const char* argument;
  CallThread thread = CallThread::any;
};

struct TracedProcess {
  DWORD process_id;
  DWORD main_thread_id;
};

inline bool matches(const ExpectedCall& expected, const host::CallTraceEntry& entry,
                    const TracedProcess& process) {
  if (entry.process_id != process.process_id || entry.call != expected.call) return false;
  if (expected.thread == CallThread::main && entry.thread_id != process.main_thread_id) return false;
  if (expected.thread == CallThread::other && entry.thread_id == process.main_thread_id) return false;
  return entry.arguments.find(expected.argument) != std::string::npos;
}

inline std::string describe(const ExpectedCall& expected) {
  return std::string(expected.step) + ": " + expected.call + "(" + expected.argument + ")";
}

// The entries of `process` whose call is one of the expected ones: the actual order, as short
// as it can be while it still shows every candidate.
inline std::string actual_order(const std::vector<host::CallTraceEntry>& trace,
                                std::span<const ExpectedCall> expected, DWORD process_id) {
  std::string text;
  for (const host::CallTraceEntry& entry : trace) {
    if (entry.process_id != process_id) continue;
    for (const ExpectedCall& step : expected)
      if (entry.call == step.call && entry.arguments.find(step.argument) != std::string::npos) {
        text += "  " + host::describe(entry) + "\n";
        break;
      }
  }
  return text;
}

// Empty when the steps appear in order, else which step is missing, the expected order and the
// actual one. `process_of_step` gives the traced process of each step; `matched`, when given,
// gets the trace position of each step found.
template <class ProcessOfStep>
std::string check_call_order(const std::vector<host::CallTraceEntry>& trace,
                             std::span<const ExpectedCall> expected, ProcessOfStep process_of_step,
                             std::vector<size_t>* matched = nullptr) {
  size_t position = 0;
  for (size_t index = 0; index < expected.size(); ++index) {
    const TracedProcess process = process_of_step(expected[index]);
    size_t found = position;
    while (found < trace.size() && !matches(expected[index], trace[found], process)) ++found;
    if (found < trace.size()) {
      if (matched != nullptr) matched->push_back(found);
      position = found + 1;
      continue;
    }
    std::string text = "step \"" + describe(expected[index]) + "\" not found";
    text += index == 0 ? "\n" : " after \"" + describe(expected[index - 1]) + "\"\n";
    text += "expected order:\n";
    for (const ExpectedCall& step : expected) text += "  " + describe(step) + "\n";
    text += "actual order (process " + std::to_string(process.process_id) + "):\n";
    return text + actual_order(trace, expected, process.process_id);
  }
  return {};
}

// The same for steps all in one process.
inline std::string check_call_order(const std::vector<host::CallTraceEntry>& trace,
                                    std::span<const ExpectedCall> expected, const TracedProcess& process,
                                    std::vector<size_t>* matched = nullptr) {
  return check_call_order(trace, expected, [&](const ExpectedCall&) { return process; }, matched);
}

}  // namespace phone_test
