// Shared helpers of the window system's tests: a thread that runs a body, bounded waits, a
// test window class.
#pragma once

#include <windows.h>

#include <functional>

namespace gwes_test {

constexpr DWORD safety_limit_ms = 10000;
constexpr DWORD sentinel_error = 0xDEADBEEF;

// Runs `body` on a new simulated thread; the handle is closed by the caller.
inline HANDLE start_thread(std::function<DWORD()> body) {
  auto* copy = new std::function<DWORD()>(std::move(body));
  return CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* f = static_cast<std::function<DWORD()>*>(p);
        DWORD code = (*f)();
        delete f;
        return code;
      },
      copy, 0, nullptr);
}

inline bool finish_thread(HANDLE thread) {
  bool ended = WaitForSingleObject(thread, safety_limit_ms) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

// Registers (once per process) a plain class whose procedure is DefWindowProcW.
inline LPCWSTR plain_class() {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"GwesTestPlain";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return u"GwesTestPlain";
}

inline HWND make_window(HWND parent = nullptr, DWORD style = 0, int id = 0) {
  return CreateWindowExW(0, plain_class(), u"", style | (parent && (style & WS_POPUP) == 0 ? WS_CHILD : 0),
                         0, 0, 100, 100, parent, reinterpret_cast<HMENU>(id), nullptr, nullptr);
}

}  // namespace gwes_test
