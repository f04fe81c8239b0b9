// The display power notice: the device's power escape carries the display's new power state in
// its 4-byte output; the interceptor tells the reader window that the display went on (state 0)
// or off (states 1 to 4), so that the model's poll thread parks while the screen is dark.
#pragma once

#include <windows.h>

#include "critical_section.h"

// The reader window as the situation library reports it (loaded by name, asked, freed); null
// when the library or its export is missing or there is no reader.
HWND look_up_reader_window();

class DisplayPowerNotice {
 public:
  using ReaderWindowLookup = HWND (*)();

  // Posts WM_READER_EVENT with RSIT_DISPLAY_ON or RSIT_DISPLAY_OFF to the reader window for the
  // escape's output; nothing for another size, no buffer, another state or no reader window.
  void notice(ULONG out_size, const void* out);

  // How the reader window is found; look_up_reader_window until told otherwise.
  void set_lookup(ReaderWindowLookup lookup);

 private:
  HWND reader_window();

  CriticalSection lock_;
  ReaderWindowLookup lookup_ = look_up_reader_window;
  HWND remembered_ = nullptr;
};
