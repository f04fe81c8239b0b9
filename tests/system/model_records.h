// The drawing records the off-screen model has received so far, read from its shared block.
#pragma once

#include <windows.h>

#include <osmshare.h>

#include <cstdint>

namespace phone_test {

// The shared block's record number (modulo 65536), which the keyboard hook also reports with a key.
inline uint16_t records_received() {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, OSMSHARE_BYTES,
                                      OSMSHARE_MAPPING_NAME);
  auto* share = static_cast<osmshare*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  uint16_t number = share != nullptr ? share->message_number : 0;
  if (share != nullptr) UnmapViewOfFile(share);
  if (mapping != nullptr) CloseHandle(mapping);
  return number;
}

}  // namespace phone_test
