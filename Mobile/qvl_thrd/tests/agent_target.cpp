// A program whose window the agent tests query: its window procedure writes into the memory
// that the agent's requests point it to. Its command line can delay the window ("late <ms>")
// or leave it out ("windowless"), or show it ("visible").
#include <windows.h>

#include "agent_target.h"

namespace {

LRESULT CALLBACK target_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case target_fill_wparam: {
      auto* words = reinterpret_cast<DWORD*>(wparam);
      words[1] = words[0] + 1;
      return static_cast<LRESULT>(lparam) + target_fill_answer;
    }
    case target_fill_text_record: {
      auto* record = reinterpret_cast<DWORD*>(lparam);
      auto* text = reinterpret_cast<WCHAR*>(static_cast<uintptr_t>(record[6]));
      DWORD room = record[7];
      const WCHAR sample[] = u"agent";
      DWORD i = 0;
      for (; i + 1 < room && sample[i] != 0; ++i) text[i] = sample[i];
      if (room != 0) text[i] = 0;
      return static_cast<LRESULT>(i);
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

bool starts_with(LPCWSTR text, LPCWSTR prefix) {
  while (*prefix != 0)
    if (*text++ != *prefix++) return false;
  return true;
}

int number_after(LPCWSTR text) {
  int value = 0;
  for (; *text != 0; ++text)
    if (*text >= u'0' && *text <= u'9') value = value * 10 + (*text - u'0');
  return value;
}

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  if (command_line != nullptr && starts_with(command_line, u"windowless")) {
    Sleep(INFINITE);
    return 0;
  }
  if (command_line != nullptr && starts_with(command_line, u"late ")) Sleep(number_after(command_line));
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = target_procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = target_class_name;
  RegisterClassW(&window_class);
  DWORD style = command_line != nullptr && starts_with(command_line, u"visible") ? WS_VISIBLE : 0;
  HWND window = CreateWindowExW(0, target_class_name, u"target", style, 0, 0, 50, 50, nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr) return 1;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
