#include "gwes/internal/message_trace.h"

#include "gwes/internal/window.h"
#include "kernel/internal/call_trace.h"
#include "kernel/internal/unicode_text.h"

namespace host::gwes {

std::string trace_window_class(HWND handle) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(handle);
  if (window == nullptr || !window->window_class) return {};
  return text::utf8_from_utf16(window->window_class->name);
}

std::string trace_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  std::string target = window == HWND_BROADCAST ? std::string("broadcast")
                       : window != nullptr     ? trace_window_class(window)
                                               : std::string();
  return target + " " + trace_number(message) + " " + trace_hex(wparam) + " " +
         trace_hex(static_cast<unsigned long>(lparam));
}

}  // namespace host::gwes
