// One reserved range of address space that holds a language's prompt texts back to back.
// Pages are committed as texts are appended; emptying decommits the whole range at once, so
// replacing a language frees nothing text by text.
#pragma once

#include <windows.h>

class TextRegion {
 public:
  static constexpr DWORD SIZE = 0x210000;

  bool is_reserved() const { return base_ != nullptr; }
  // Reserves the range when it is not reserved, else decommits all of it; either way the
  // fill pointer goes back to its start. False when the range cannot be reserved.
  bool empty();
  // Gives the range back.
  void release();
  // Copies `bytes` bytes to the fill pointer rounded up to `alignment` (a power of two),
  // committing the pages under them; null when the region cannot hold them.
  void* append(const void* data, DWORD bytes, DWORD alignment);

 private:
  BYTE* base_ = nullptr;
  DWORD fill_ = 0;
};
