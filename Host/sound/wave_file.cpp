// A wave file is a RIFF "WAVE" file: a "fmt " chunk with the byte rate at offset 8 and a
// "data" chunk with the samples. Other chunks are skipped.
#include "sound/wave_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace host {
namespace {

// A wave header larger than this is not one the host reads.
constexpr DWORD header_limit = 64 * 1024;

std::vector<BYTE> read_head(LPCWSTR device_path) {
  HANDLE file = CreateFileW(device_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<BYTE> head(header_limit);
  DWORD read = 0;
  if (!ReadFile(file, head.data(), header_limit, &read, nullptr)) read = 0;
  CloseHandle(file);
  head.resize(read);
  return head;
}

uint32_t word32(const BYTE* at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace

bool read_wave_file_info(LPCWSTR device_path, WaveFileInfo& info) {
  std::vector<BYTE> head = read_head(device_path);
  if (head.empty()) return false;  // CreateFileW set the error
  SetLastError(ERROR_BAD_FORMAT);
  if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
    return false;
  uint32_t byte_rate = 0;
  size_t at = 12;
  while (at + 8 <= head.size()) {
    const BYTE* chunk = head.data() + at;
    uint32_t size = word32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 16 <= head.size()) byte_rate = word32(chunk + 16);
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (byte_rate == 0) return false;
      info.duration_ms = static_cast<DWORD>(uint64_t{size} * 1000 / byte_rate);
      SetLastError(ERROR_SUCCESS);
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace host
