// Shared helpers of the tagged file tests: a fresh device root, files read and written from
// Linux as bytes, and hex text for comparing stored bytes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/device_root_fixture.h"
#include "tagged_files.h"

using Bytes = std::vector<unsigned char>;

// "01 05 C0" for the bytes 1, 5, 0xC0.
inline std::string hex_of(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

class TaggedFileTest : public ::testing::Test {
 protected:
  std::filesystem::path linux_path(const std::string& name) const { return root_.path() / name; }

  Bytes read_bytes(const std::string& name) const {
    std::ifstream in(linux_path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void write_bytes(const std::string& name, const Bytes& bytes) const {
    root_.write_file(name, std::string(bytes.begin(), bytes.end()));
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(linux_path(name)); }

  host::testing::TemporaryDeviceRoot root_{"tagged_files"};
};
