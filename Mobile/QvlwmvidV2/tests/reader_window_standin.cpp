// A stand-in for the situation library as the display interceptor uses it: the reader window
// export, the window it reports, and a count of the lookups.
#include <reader_contract.h>

namespace {
HWND reader_window = nullptr;
LONG lookups = 0;
}  // namespace

extern "C" {

HWND GetReaderWnd(void) {
  InterlockedIncrement(&lookups);
  return reader_window;
}

void standin_set_reader_window(HWND window) { reader_window = window; }

LONG standin_lookups(void) { return lookups; }

}  // extern "C"
