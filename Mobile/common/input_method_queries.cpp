#include "input_method_queries.h"

#include <imm.h>

LONG read_composition_string(HWND target, DWORD* positions, WCHAR* text, DWORD text_bytes) {
  HIMC context = ImmGetContext(target);
  LONG result = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
  if (result >= 0) {
    positions[0] = static_cast<DWORD>(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0)) & 0xFFFF;
    positions[1] = static_cast<DWORD>(ImmGetCompositionStringW(context, GCS_DELTASTART, nullptr, 0)) & 0xFFFF;
    LONG characters = result / static_cast<LONG>(sizeof(WCHAR));
    LONG room = static_cast<LONG>(text_bytes / sizeof(WCHAR));
    if (characters + 1 <= room) {
      ImmGetCompositionStringW(context, GCS_COMPSTR, text, text_bytes);
      text[characters] = 0;
      result = 1;
    } else {
      result = characters + 1;
    }
  }
  ImmReleaseContext(target, context);
  return result;
}

LONG read_input_mode(HWND target) {
  HIMC context = ImmGetContext(target);
  DWORD mode = 0;
  if (ImmEscapeW(GetKeyboardLayout(0), context, IME_ESC_GET_MODE, &mode) == 0) mode = 0;
  ImmReleaseContext(target, context);
  return input_mode_from_escape(mode);
}

LONG input_mode_from_escape(DWORD value) {
  DWORD width = (value >> 24) & 3;
  DWORD shape = value & 0xFFFF;
  if (width <= 2 && shape <= 1) return static_cast<LONG>(1 + width + 3 * shape);
  return (value & 7) != 0 ? 7 : 0;
}
