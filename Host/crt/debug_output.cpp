// The platform's debug output and the host's sink behind it.
#include "host/debug_sink.h"

#include <stdio.h>
#include <stdlib.h>

#include <mutex>

#include "crt/internal/format_engine.h"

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

std::string to_utf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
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
  if (s.echo_to_stderr) fputs(to_utf8(text).c_str(), stderr);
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
