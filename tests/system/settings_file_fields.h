// The values a settings file of the device holds for one field, read from the file's bytes as a
// test sees what the reader saved: after its 4-byte magic, numbered sections (ids 1..1099,
// 0 closes one) hold fields (ids from 1100), each a type byte and its value: raw values of up
// to 191 bytes, counted strings and blocks (a 16-bit length first), and null strings (nothing).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace phone_test {

struct StoredField {
  std::vector<uint16_t> sections;  // the open sections, outermost first
  std::string value;               // the stored bytes
};

// Every value stored under `field`; nullopt when the file cannot be read, its items run past its
// end or a type byte is unknown.
inline std::optional<std::vector<StoredField>> stored_fields(const std::filesystem::path& file, uint16_t field) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 4) return std::nullopt;
  size_t at = 4;
  auto take = [&](size_t count) -> std::optional<std::string> {
    if (bytes.size() - at < count) return std::nullopt;
    at += count;
    return bytes.substr(at - count, count);
  };
  auto take_word = [&]() -> std::optional<uint16_t> {
    std::optional<std::string> word = take(2);
    if (!word) return std::nullopt;
    return static_cast<uint16_t>(static_cast<uint8_t>((*word)[0]) | static_cast<uint8_t>((*word)[1]) << 8);
  };
  constexpr uint16_t first_field = 1100;
  constexpr uint8_t raw_limit = 192, wide = 192, narrow = 193, null_wide = 194, null_narrow = 195, block = 196,
                    string32 = 197, null_string32 = 198;
  std::vector<StoredField> found;
  std::vector<uint16_t> open;
  while (at < bytes.size()) {
    std::optional<uint16_t> id = take_word();
    if (!id) return std::nullopt;
    if (*id == 0) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (*id < first_field) {
      open.push_back(*id);
      continue;
    }
    std::optional<std::string> type = take(1);
    if (!type) return std::nullopt;
    uint8_t kind = static_cast<uint8_t>((*type)[0]);
    std::optional<std::string> value = std::string();
    if (kind < raw_limit) {
      value = take(kind);
    } else if (kind == wide || kind == narrow || kind == block || kind == string32) {
      std::optional<uint16_t> length = take_word();
      if (!length) return std::nullopt;
      value = take(*length);
    } else if (kind != null_wide && kind != null_narrow && kind != null_string32) {
      return std::nullopt;
    }
    if (!value) return std::nullopt;
    if (*id == field) found.push_back({open, *value});
  }
  return found;
}

}  // namespace phone_test
