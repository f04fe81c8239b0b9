// A fresh temporary device root for each test, with helpers that look at it from Linux.
#pragma once

#include "files/internal/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/device_root.h"
#include "host/file_hooks.h"
#include "host/locale_settings.h"

// A value no call under test sets, so that a test sees whether the last error was touched.
constexpr DWORD sentinel_error = 0xDEADBEEF;

class DeviceRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Linux path of a file given relative to the root with slashes ("windows/foo.ini").
  std::string linux_path(const std::string& relative) const;
  void write_linux_file(const std::string& relative, const std::string& bytes) const;
  std::string read_linux_file(const std::string& relative) const;
  void make_linux_folder(const std::string& relative) const;
  bool linux_exists(const std::string& relative) const;

  std::filesystem::path root_;
};
