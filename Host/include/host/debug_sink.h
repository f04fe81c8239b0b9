// Where the platform's debug output (OutputDebugStringW, NKDbgPrintfW) goes on the host.
// By default the most recent text is kept in a bounded buffer that tests and the simulated
// phone read, and echoed to stderr when the environment variable PHONE_DEBUG_OUTPUT is set.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host::debug_sink {

// How much recent debug text the buffer keeps, in characters; older text is dropped.
constexpr size_t buffer_limit = 64 * 1024;

// Writes text to the debug output (what OutputDebugStringW does).
void write(std::u16string_view text);

// The buffered text, oldest first; take() also empties the buffer.
std::u16string contents();
std::u16string take();
void clear();

// Sends every later write to `writer` instead of the buffer and stderr; an empty writer
// restores the default. The writer is called outside the sink's lock, on the writing thread.
using Writer = std::function<void(std::u16string_view text)>;
void redirect(Writer writer);

}  // namespace host::debug_sink
