// The input method manager: each window has one input context, named by the window's handle,
// holding the composition in progress and the input mode that the simulated input method
// was given.
#include "gwes/internal/window.h"

#include <host/input_method.h>
#include <imm.h>

#include <algorithm>
#include <cstring>

namespace host::gwes {
namespace {

HWND window_of(HIMC context) { return reinterpret_cast<HWND>(context); }

// Copies the composition into `buffer` (bytes), or tells the size it needs.
LONG composition_text(const InputContext& context, LPVOID buffer, DWORD size) {
  DWORD bytes = static_cast<DWORD>(context.composition.size() * sizeof(char16_t));
  if (size == 0) return static_cast<LONG>(bytes);
  if (buffer == nullptr) return IMM_ERROR_GENERAL;
  DWORD copied = std::min(bytes, size) & ~DWORD{1};
  std::memcpy(buffer, context.composition.data(), copied);
  return static_cast<LONG>(copied);
}

}  // namespace

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

namespace host {

bool set_composition(HWND window, const std::u16string& text, int cursor, int delta_start) {
  KernelGuard guard(kernel_lock());
  Window* w = find_window(window);
  if (w == nullptr) return false;
  w->input_context = InputContext{true, text, cursor, delta_start, w->input_context.mode};
  return true;
}

bool set_input_mode(HWND window, DWORD mode) {
  KernelGuard guard(kernel_lock());
  Window* w = find_window(window);
  if (w == nullptr) return false;
  w->input_context.mode = mode;
  return true;
}

}  // namespace host

extern "C" {

HIMC WINAPI ImmGetContext(HWND hWnd) {
  KernelGuard guard(kernel_lock());
  if (find_window(hWnd) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HIMC>(hWnd);
}

BOOL WINAPI ImmReleaseContext(HWND, HIMC hIMC) { return hIMC != nullptr; }

// The cursor and the change's start come back in the low 16 bits of the result.
LONG WINAPI ImmGetCompositionStringW(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(window_of(hIMC));
  if (window == nullptr) return IMM_ERROR_GENERAL;
  const InputContext& context = window->input_context;
  if (!context.composing) return IMM_ERROR_NODATA;
  switch (dwIndex) {
    case GCS_COMPSTR: return composition_text(context, lpBuf, dwBufLen);
    case GCS_CURSORPOS: return context.cursor & 0xFFFF;
    case GCS_DELTASTART: return context.delta_start & 0xFFFF;
  }
  return IMM_ERROR_GENERAL;
}

LRESULT WINAPI ImmEscapeW(HKL, HIMC hIMC, UINT uEscape, LPVOID lpData) {
  if (uEscape != IME_ESC_GET_MODE || lpData == nullptr) return 0;
  KernelGuard guard(kernel_lock());
  Window* window = find_window(window_of(hIMC));
  if (window == nullptr) return 0;
  *static_cast<DWORD*>(lpData) = window->input_context.mode;
  return 1;
}

HKL WINAPI GetKeyboardLayout(DWORD) { return reinterpret_cast<HKL>(0x04090409); }

}  // extern "C"
