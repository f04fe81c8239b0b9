// The display power notice and the reader window it goes to.
#include "display_power_notice.h"

#include <reader_contract.h>

#include <stdint.h>
#include <string.h>

namespace {

constexpr uint32_t display_on = 0;   // full power
constexpr uint32_t deepest_off = 4;  // states 1 to 4 leave the display dark

}  // namespace

HWND look_up_reader_window() {
  HMODULE library = LoadLibraryW(READER_WINDOW_LIBRARY);
  if (library == nullptr) return nullptr;
  auto get_reader_wnd = reinterpret_cast<GET_READER_WND>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, READER_WINDOW_EXPORT)));
  HWND window = get_reader_wnd != nullptr ? get_reader_wnd() : nullptr;
  FreeLibrary(library);
  return window;
}

void DisplayPowerNotice::set_lookup(ReaderWindowLookup lookup) {
  ScopedLock hold(lock_);
  lookup_ = lookup;
  remembered_ = nullptr;
}

// The window found once is kept while it exists. A window that is gone (the reader restarted)
// and a lookup that found none are asked for again at the next notice.
HWND DisplayPowerNotice::reader_window() {
  ReaderWindowLookup lookup;
  {
    ScopedLock hold(lock_);
    if (remembered_ != nullptr && IsWindow(remembered_)) return remembered_;
    remembered_ = nullptr;
    lookup = lookup_;
  }
  HWND window = lookup != nullptr ? lookup() : nullptr;
  ScopedLock hold(lock_);
  remembered_ = window;
  return window;
}

void DisplayPowerNotice::notice(ULONG out_size, const void* out) {
  if (out_size != sizeof(uint32_t) || out == nullptr) return;
  uint32_t state = 0;
  memcpy(&state, out, sizeof(state));
  if (state > deepest_off) return;
  HWND reader = reader_window();
  if (reader == nullptr) return;
  WPARAM code = state == display_on ? RSIT_DISPLAY_ON : RSIT_DISPLAY_OFF;
  PostMessageW(reader, WM_READER_EVENT, code, 0);
}
