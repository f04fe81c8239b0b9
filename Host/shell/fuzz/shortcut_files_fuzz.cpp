// libFuzzer target of the shortcut reader: the input's bytes after the first are a ".lnk" file
// on the device, read by SHGetShortcutTarget into a buffer of the size the first byte gives (in
// characters, 0 to 255 and the platform's 260), then split into program and arguments as the
// shell starts it. The target written must fit the buffer, ended, and the split must give back
// the target's characters. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>

#include <windows.h>
#include <shellapi.h>

#include <host/shortcuts.h>

#include <string>
#include <vector>

#include "testing/device_root_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* root = new host::testing::TemporaryDeviceRoot("shortcut_files_fuzz");
  if (size == 0) return 0;
  root->write_file("Windows/Startup/program.lnk", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  int capacity = data[0] == 0xFF ? MAX_PATH : data[0];
  // One character past the buffer given, to catch a write beyond it.
  std::vector<WCHAR> buffer(static_cast<size_t>(capacity) + 1, u'\xBEEF');
  BOOL read = SHGetShortcutTarget(u"\\Windows\\Startup\\program.lnk", buffer.data(), capacity);
  if (buffer[static_cast<size_t>(capacity)] != u'\xBEEF') __builtin_trap();
  if (!read) return 0;
  std::u16string target(buffer.data());
  if (target.empty() || target.size() >= static_cast<size_t>(capacity)) __builtin_trap();
  host::ShortcutTarget split = host::split_shortcut_target(target);
  if (split.program.size() + split.arguments.size() > target.size()) __builtin_trap();
  if (!split.arguments.empty() && target.find(split.arguments) == std::u16string::npos) __builtin_trap();
  return 0;
}
