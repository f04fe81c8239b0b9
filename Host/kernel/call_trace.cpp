// The call trace: a bounded record of the platform calls that mark a program's steps.
#include "kernel/internal/call_trace.h"

#include "kernel/internal/recorder.h"
#include "kernel/internal/thread.h"
#include "kernel/internal/unicode_text.h"

#include <host/call_trace.h>

#include <cstdint>

namespace host {

std::atomic<bool> call_trace_recording{false};

namespace {

Recorder<CallTraceEntry>& trace() {
  static auto* recorder = new Recorder<CallTraceEntry>(call_trace_limit);
  return *recorder;
}

}  // namespace

void record_traced_call(const char* call, std::string arguments) {
  const Thread& self = Thread::current();
  DWORD process_id = self.process ? self.process->id : 0;
  trace().add({process_id, self.id, call, std::move(arguments), GetTickCount()});
}

std::string trace_text(LPCWSTR text) {
  if (text == nullptr) return {};
  auto value = reinterpret_cast<uintptr_t>(text);
  if (value < 0x10000) return std::string("#").append(std::to_string(value));
  return text::utf8_from_utf16(reinterpret_cast<const char16_t*>(text));
}

std::string trace_number(long long value) { return std::to_string(value); }

std::string trace_hex(unsigned long value) {
  char text[16];
  snprintf(text, sizeof text, "0x%lx", value);
  return text;
}

void set_call_trace(bool on) {
  call_trace_recording.store(false);
  trace().take();
  call_trace_recording.store(on);
}

bool call_trace_on() { return call_trace_recording.load(); }

std::vector<CallTraceEntry> take_call_trace() { return trace().take(); }

std::string describe(const CallTraceEntry& entry) {
  return std::to_string(entry.process_id) + "/" + std::to_string(entry.thread_id) + " " +
         entry.call + "(" + entry.arguments + ")";
}

}  // namespace host
