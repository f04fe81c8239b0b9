// Expected wire bytes written field by field, little-endian, without the record structures.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

class ByteBuilder {
 public:
  ByteBuilder& u8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  ByteBuilder& i16(int value) {
    u8(static_cast<uint8_t>(value & 0xFF));
    return u8(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  ByteBuilder& u32(uint32_t value) {
    i16(static_cast<int>(value & 0xFFFF));
    return i16(static_cast<int>(value >> 16));
  }
  ByteBuilder& zeros(size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  ByteBuilder& text(const std::u16string& units) {
    for (char16_t unit : units) i16(unit);
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};
