// The platform's debug output and the host's sink behind it.
#include "host/debug_sink.h"

#include <stdio.h>
#include <stdlib.h>

#include <mutex>

#include "crt/internal/format_engine.h"
#include "kernel/internal/unicode_text.h"

#include <windows.h>

namespace host::debug_sink {
namespace {

struct Sink {
  std::mutex lock;
  std::u16string buffer;
  Writer writer;
  bool echo_to_stderr = getenv("PHONE_DEBUG_OUTPUT") != nullptr;
};

Sink& sink() {
  static auto* s = new Sink;
  return *s;
}

// Lock held. Keeps the newest buffer_limit characters.
void append_bounded(std::u16string& buffer, std::u16string_view text) {
  buffer.append(text);
  if (buffer.size() > buffer_limit) buffer.erase(0, buffer.size() - buffer_limit);
}

}  // namespace

void write(std::u16string_view text) {
  Sink& s = sink();
  std::unique_lock guard(s.lock);
  if (s.writer) {
    Writer writer = s.writer;
    guard.unlock();
    writer(text);
    return;
  }
  append_bounded(s.buffer, text);
  if (s.echo_to_stderr) fputs(text::utf8_from_utf16(text).c_str(), stderr);
}

std::u16string contents() {
  std::lock_guard guard(sink().lock);
  return sink().buffer;
}

std::u16string take() {
  std::lock_guard guard(sink().lock);
  std::u16string text;
  text.swap(sink().buffer);
  return text;
}

void clear() { take(); }

void redirect(Writer writer) {
  std::lock_guard guard(sink().lock);
  sink().writer = std::move(writer);
}

}  // namespace host::debug_sink

extern "C" {

void WINAPI OutputDebugStringW(LPCWSTR text) {
  if (text) host::debug_sink::write(text);
}

void WINAPIV NKDbgPrintfW(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = host::crt::format_wide_string(format, args);
  va_end(args);
  host::debug_sink::write(text);
}

}  // extern "C"
