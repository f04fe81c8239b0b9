// Scripted controls: one window procedure for every class, each window answered by its script.
#include "testing/scripted_controls.h"

#include <utility>

namespace host::testing {

namespace {

std::map<HWND, ControlScript>& scripts() {
  static auto* by_window = new std::map<HWND, ControlScript>;
  return *by_window;
}

std::vector<UINT>& messages() {
  static auto* sent = new std::vector<UINT>;
  return *sent;
}

// The controls' state messages: the common controls' (from WM_USER on) and the standard
// controls' own that the window system would not answer for a class of this name.
bool is_state_message(UINT message) {
  return message >= WM_USER || message == BM_GETCHECK || message == BM_GETSTATE ||
         message == EM_GETPASSWORDCHAR || message == SBM_GETSCROLLINFO ||
         (message >= LB_GETSEL && message <= LB_GETCARETINDEX);
}

LRESULT CALLBACK scripted_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto found = scripts().find(window);
  if (found == scripts().end() || !is_state_message(message))
    return DefWindowProcW(window, message, wparam, lparam);
  messages().push_back(message);
  return found->second(message, wparam, lparam);
}

}  // namespace

HWND create_scripted_control(const char16_t* class_name, DWORD style, ControlScript script,
                             const char16_t* text, DWORD ex_style) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = scripted_proc;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(ex_style, class_name, text, style, 0, 0, 100, 60, nullptr,
                                nullptr, nullptr, nullptr);
  if (window != nullptr) scripts()[window] = std::move(script);
  return window;
}

void destroy_scripted_controls() {
  for (auto& [window, script] : scripts()) DestroyWindow(window);
  scripts().clear();
  messages().clear();
}

const std::vector<UINT>& scripted_messages() { return messages(); }
void clear_scripted_messages() { messages().clear(); }

ControlScript answers_from(std::map<UINT, LRESULT> table) {
  return [table = std::move(table)](UINT message, WPARAM, LPARAM) -> LRESULT {
    auto found = table.find(message);
    return found != table.end() ? found->second : 0;
  };
}

}  // namespace host::testing
