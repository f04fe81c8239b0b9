// Reading and writing pixel values of any surface the driver draws on: the engine's bitmaps
// through their SURFOBJ, its own surfaces through their driver value.
#pragma once

#include <winddi.h>

#include <cstdint>

namespace host_display {

struct PixelView {
  uint8_t* scan0 = nullptr;  // the top row
  LONG stride = 0;
  LONG width = 0;
  LONG height = 0;
  int bits = 0;

  bool valid() const { return scan0 != nullptr && bits != 0; }
  RECTL bounds() const { return RECTL{0, 0, width, height}; }
  ULONG value_mask() const { return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1); }
  uint8_t* row(LONG y) const { return scan0 + static_cast<ptrdiff_t>(y) * stride; }

  ULONG get(LONG x, LONG y) const {
    const uint8_t* p = row(y);
    switch (bits) {
      case 1: return (p[x >> 3] >> (7 - (x & 7))) & 1;
      case 4: return (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
      case 8: return p[x];
      case 16: return reinterpret_cast<const uint16_t*>(p)[x];
      case 24: return p[x * 3] | (p[x * 3 + 1] << 8) | (ULONG{p[x * 3 + 2]} << 16);
      default: return reinterpret_cast<const uint32_t*>(p)[x];
    }
  }

  void set(LONG x, LONG y, ULONG value) const {
    uint8_t* p = row(y);
    switch (bits) {
      case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        p[x >> 3] = (value & 1) ? (p[x >> 3] | bit) : (p[x >> 3] & ~bit);
        break;
      }
      case 4: {
        uint8_t& b = p[x >> 1];
        b = (x & 1) ? ((b & 0xF0) | (value & 0xF)) : ((b & 0x0F) | ((value & 0xF) << 4));
        break;
      }
      case 8: p[x] = static_cast<uint8_t>(value); break;
      case 16: reinterpret_cast<uint16_t*>(p)[x] = static_cast<uint16_t>(value); break;
      case 24:
        p[x * 3] = static_cast<uint8_t>(value);
        p[x * 3 + 1] = static_cast<uint8_t>(value >> 8);
        p[x * 3 + 2] = static_cast<uint8_t>(value >> 16);
        break;
      default: reinterpret_cast<uint32_t*>(p)[x] = value; break;
    }
  }
};

// False for a surface the driver cannot reach (an unknown driver value, an unknown format).
bool view_of(const SURFOBJ* surface, PixelView& view);
int bits_of_format(ULONG format);

}  // namespace host_display
