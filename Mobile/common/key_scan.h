// The keyboard driver's key-scan function: the registry names the driver's library, which
// exports "QvlVkKeyScan". Looked up once and remembered for the life of the process.
#pragma once

#include <windows.h>

// Where the registry names the library (under HKEY_LOCAL_MACHINE).
#define KEY_SCAN_REGISTRY_KEY u"\\Software\\Quorvel\\Keyboard Driver"
#define KEY_SCAN_REGISTRY_VALUE u"QuorvelDLL"
#define KEY_SCAN_FUNCTION_NAME u"QvlVkKeyScan"

// A character in; low byte the virtual key, high byte the shift state.
typedef SHORT (*QVL_VK_KEY_SCAN)(WCHAR character);

class KeyScanLibrary {
 public:
  // Reads the registry and loads the library. A library without the function is let go at
  // once and the failure remembered, as is a missing value or a library that does not load.
  KeyScanLibrary();
  KeyScanLibrary(const KeyScanLibrary&) = delete;
  KeyScanLibrary& operator=(const KeyScanLibrary&) = delete;

  bool is_available() const { return function_ != nullptr; }
  // The function's answer, or 0 when no library serves.
  SHORT scan(WCHAR character) const;

 private:
  QVL_VK_KEY_SCAN function_ = nullptr;
};
