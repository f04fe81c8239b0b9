// Shared by the registry tests: fixtures that start and end with an empty registry (and a
// fresh temporary folder), and small helpers that read keys back through the registry calls.
#pragma once

#include "platform/kernel.h"
#include "platform/types.h"
#include "winerror.h"
#include "winreg.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/registry_store.h"

namespace registry_test {

constexpr DWORD sentinel_size = 0xDEADBEEF;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { host::registry_reset(); }
  void TearDown() override { host::registry_reset(); }
};

// A fresh temporary folder for each test, removed afterwards.
class StoreTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    char pattern[] = "/tmp/registry_store_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    file_ = folder_ + "/registry.txt";
  }
  void TearDown() override {
    RegistryTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  static std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool exists(const std::string& path) { return std::filesystem::exists(path); }

  std::string folder_;
  std::string file_;
};

// A string value's bytes with the terminator, as callers pass them.
inline std::vector<BYTE> string_bytes(std::u16string_view text) {
  std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = BYTE(text[i] & 0xFF);
    bytes[2 * i + 1] = BYTE(text[i] >> 8);
  }
  return bytes;
}

inline HKEY create_key(HKEY parent, const char16_t* path) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, 0, 0, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  return key;
}

inline void set_bytes(HKEY key, const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
  EXPECT_EQ(RegSetValueExW(key, name, 0, type, data.data(), DWORD(data.size())), ERROR_SUCCESS);
}

inline void set_string(HKEY key, const char16_t* name, std::u16string_view text) {
  set_bytes(key, name, REG_SZ, string_bytes(text));
}

inline void set_dword(HKEY key, const char16_t* name, DWORD number) {
  EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                           sizeof number),
            ERROR_SUCCESS);
}

inline std::vector<std::u16string> subkey_names(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD count = 256;
    LONG result = RegEnumKeyExW(key, i, name, &count, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
      EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
      return names;
    }
    names.emplace_back(name, count);
  }
}

struct ValueRead {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
  bool operator==(const ValueRead&) const = default;
};

inline std::vector<ValueRead> values_of(HKEY key) {
  std::vector<ValueRead> values;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD count = 256;
    BYTE data[1024];
    DWORD size = sizeof data;
    DWORD type = 0;
    LONG result = RegEnumValueW(key, i, name, &count, nullptr, &type, data, &size);
    if (result != ERROR_SUCCESS) {
      EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
      return values;
    }
    values.push_back({std::u16string(name, count), type, std::vector<BYTE>(data, data + size)});
  }
}

inline std::vector<std::u16string> value_names(HKEY key) {
  std::vector<std::u16string> names;
  for (const auto& value : values_of(key)) names.push_back(value.name);
  return names;
}

// GoogleTest prints UTF-16 strings as escapes; this keeps failures readable.
inline std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
  return out;
}

}  // namespace registry_test
