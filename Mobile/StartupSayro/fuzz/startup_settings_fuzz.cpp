// libFuzzer target of the launcher's settings reader: arbitrary bytes as StartupSayro.ini
// (UTF-16 with its byte-order mark, or 8-bit), read from the file and from memory for the keys
// the launcher asks, into buffers from one character up. Every answer must fit its buffer and
// count its characters. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <windows.h>

#include <string>

#include "startup_settings.h"
#include "testing/device_root_fixture.h"

namespace {

const WCHAR* const file = u"\\Windows\\StartupSayro.ini";
constexpr DWORD buffer_sizes[] = {1, 2, 7, 260};
constexpr const WCHAR* keys[] = {u"path", u"cmd_line", u""};

host::testing::TemporaryDeviceRoot* root = nullptr;

void check(DWORD length, const WCHAR* buffer, DWORD size) {
  if (length >= size || std::u16string(buffer).size() != length) {
    fprintf(stderr, "a value of %lu characters in a buffer of %lu\n", static_cast<unsigned long>(length),
            static_cast<unsigned long>(size));
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = new host::testing::TemporaryDeviceRoot("startup_settings_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  root->write_file("Windows/StartupSayro.ini", std::string(reinterpret_cast<const char*>(data), size));
  WCHAR buffer[260];
  for (const WCHAR* key : keys) {
    for (DWORD buffer_size : buffer_sizes) {
      check(read_startup_setting(u"STARTUP", key, u"default", buffer, buffer_size, file), buffer, buffer_size);
      check(read_startup_setting_from(data, static_cast<DWORD>(size), u"startup", key, u"", buffer, buffer_size),
            buffer, buffer_size);
    }
  }
  return 0;
}
