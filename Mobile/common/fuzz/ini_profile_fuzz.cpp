// libFuzzer target of the profile (INI) reader and writer: arbitrary bytes as a profile file
// (UTF-16 with its byte-order mark, or 8-bit), read the ways the callers read it (section
// names, key names, values into buffers from one character up, numbers), then a key written
// into a section that the file holds and into a new one. Built by CMake
// under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <windows.h>

#include <host/device_root.h>

#include <string>
#include <vector>

#include "ini_profile.h"
#include "testing/device_root_fixture.h"

namespace {

const WCHAR* const file = u"\\Windows\\fuzz.ini";
constexpr DWORD buffer_sizes[] = {1, 2, 7, 1024};
constexpr size_t names_read = 3;

host::testing::TemporaryDeviceRoot* root = nullptr;

// The zero-terminated names of a list that ReadIniString made, at most `most` of them.
std::vector<std::u16string> names_of(const WCHAR* list, size_t most) {
  std::vector<std::u16string> names;
  while (*list != 0 && names.size() < most) {
    names.emplace_back(list);
    list += names.back().size() + 1;
  }
  return names;
}

void read_everything_of(const std::u16string& section) {
  static WCHAR buffer[1024];
  for (DWORD size : buffer_sizes) ReadIniString(section.c_str(), nullptr, u"", buffer, size, file);
  ReadIniString(section.c_str(), nullptr, u"", buffer, 1024, file);
  for (const std::u16string& key : names_of(buffer, names_read)) {
    WCHAR value[1024];
    for (DWORD size : buffer_sizes) ReadIniString(section.c_str(), key.c_str(), u"none", value, size, file);
    ReadIniInt(section.c_str(), key.c_str(), -1, file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = new host::testing::TemporaryDeviceRoot("ini_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  root->write_file("Windows/fuzz.ini", std::string(reinterpret_cast<const char*>(data), size));
  static WCHAR sections[1024];
  for (DWORD buffer_size : buffer_sizes) ReadIniString(nullptr, nullptr, u"", sections, buffer_size, file);
  ReadIniString(nullptr, nullptr, u"", sections, 1024, file);
  std::vector<std::u16string> names = names_of(sections, names_read);
  for (const std::u16string& section : names) read_everything_of(section);
  if (!names.empty()) WriteIniString(names[0].c_str(), u"Added", u"1", file);
  // A key just written reads back as written, whatever the file held before.
  if (WriteIniString(u"Fuzz", u"Key", u"value", file)) {
    WCHAR value[16];
    ReadIniString(u"Fuzz", u"Key", u"none", value, 16, file);
    if (std::u16string(value) != u"value") {
      fprintf(stderr, "a key written does not read back\n");
      abort();
    }
  }
  read_everything_of(u"Fuzz");
  return 0;
}
