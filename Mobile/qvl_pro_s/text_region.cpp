#include "text_region.h"

#include <string.h>

bool TextRegion::empty() {
  fill_ = 0;
  if (base_ != nullptr) {
    VirtualFree(base_, 0, MEM_DECOMMIT);
    return true;
  }
  base_ = static_cast<BYTE*>(VirtualAlloc(nullptr, SIZE, MEM_RESERVE, PAGE_READWRITE));
  return base_ != nullptr;
}

void TextRegion::release() {
  if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
  base_ = nullptr;
  fill_ = 0;
}

void* TextRegion::append(const void* data, DWORD bytes, DWORD alignment) {
  if (base_ == nullptr) return nullptr;
  DWORD start = (fill_ + alignment - 1) & ~(alignment - 1);
  if (start > SIZE || bytes > SIZE - start) return nullptr;
  if (VirtualAlloc(base_ + start, bytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) return nullptr;
  memcpy(base_ + start, data, bytes);
  fill_ = start + bytes;
  return base_ + start;
}
