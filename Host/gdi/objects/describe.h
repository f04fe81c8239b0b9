// GetObjectW's copy of a description into the caller's buffer.
#pragma once

#include <algorithm>
#include <cstring>

namespace host::gdi {

template <class T>
int describe_as(const T& description, int size, void* buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(T));
  int copied = std::clamp(size, 0, static_cast<int>(sizeof(T)));
  std::memcpy(buffer, &description, static_cast<size_t>(copied));
  return copied;
}

}  // namespace host::gdi
