// Reading the call trace of the booted phone in tests that follow one event from hop to hop:
// finding a call in order, the thread that owns a window, and the trace as text for a failure.
#pragma once

#include <host/call_trace.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace phone_test {

using TraceEntries = std::vector<host::CallTraceEntry>;
using TraceMatch = std::function<bool(const host::CallTraceEntry&)>;

constexpr size_t not_in_trace = static_cast<size_t>(-1);

// The first entry at or after `from` that matches; not_in_trace when none.
inline size_t find_in_trace(const TraceEntries& trace, size_t from, const TraceMatch& matches) {
  if (from == not_in_trace) return not_in_trace;
  for (size_t index = from; index < trace.size(); ++index)
    if (matches(trace[index])) return index;
  return not_in_trace;
}

inline size_t count_in_trace(const TraceEntries& trace, size_t from, size_t to, const TraceMatch& matches) {
  size_t count = 0;
  for (size_t index = from; index < to && index < trace.size(); ++index) count += matches(trace[index]) ? 1 : 0;
  return count;
}

// A word as the trace writes it ("0x1a").
inline std::string trace_hex_word(unsigned long long value) {
  char hex[24];
  snprintf(hex, sizeof hex, "0x%llx", value);
  return hex;
}

// The start of a window message's argument text in the trace: "class message ".
inline std::string window_message_text(const std::u16string& window_class, UINT message) {
  return std::string(window_class.begin(), window_class.end()) + " " + std::to_string(message) + " ";
}

// A window message of the trace ("PostMessageW" or "SendMessageW") to a window of `window_class`
// with the message number `message` (and, when given, the wParam).
inline TraceMatch window_message(const std::string& call, const std::u16string& window_class, UINT message,
                                 long long wparam = -1) {
  std::string prefix = window_message_text(window_class, message);
  if (wparam >= 0) prefix += trace_hex_word(static_cast<unsigned long long>(wparam)) + " ";
  return [call, prefix](const host::CallTraceEntry& entry) {
    return entry.call == call && entry.arguments.compare(0, prefix.size(), prefix) == 0;
  };
}

inline TraceMatch call_named(const std::string& call, DWORD thread_id = 0) {
  return [call, thread_id](const host::CallTraceEntry& entry) {
    return entry.call == call && (thread_id == 0 || entry.thread_id == thread_id);
  };
}

// The thread that owns the first window of the class; 0 when there is none.
inline DWORD window_thread(const char16_t* window_class) {
  HWND window = FindWindowW(window_class, nullptr);
  return window != nullptr ? GetWindowThreadProcessId(window, nullptr) : 0;
}

// The trace as lines ("time process/thread call(arguments)"), leaving out the thread priorities
// and the power status that the model's threads ask for every few milliseconds; a call that
// repeats on one thread is one line with its count.
inline std::string trace_listing(const TraceEntries& trace) {
  std::string text;
  std::string last;
  int repeats = 0;
  auto end_line = [&] {
    if (repeats > 1) text += " (" + std::to_string(repeats) + " times)";
    if (repeats > 0) text += "\n";
  };
  for (const host::CallTraceEntry& entry : trace) {
    if (entry.call == "GetSystemPowerStatusEx" || entry.call.find("ThreadPriority") != std::string::npos)
      continue;
    std::string described = host::describe(entry);
    if (described == last) {
      ++repeats;
      continue;
    }
    end_line();
    text += "  " + std::to_string(entry.time) + " " + described;
    last = described;
    repeats = 1;
  }
  end_line();
  return text;
}

}  // namespace phone_test
