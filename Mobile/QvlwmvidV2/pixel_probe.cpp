// The pixel probe's state and its blit rules.
#include "pixel_probe.h"

namespace {
constexpr uint8_t pattern_copy = 0xF0;
constexpr uint8_t source_copy = 0xCC;
}  // namespace

void PixelProbe::arm(LONG x, LONG y) {
  ScopedLock hold(lock_);
  x_ = x;
  y_ = y;
  colour_ = no_colour;
  source_ = 0;
  armed_ = true;
}

void PixelProbe::disarm() {
  ScopedLock hold(lock_);
  armed_ = false;
}

uint32_t PixelProbe::colour() {
  ScopedLock hold(lock_);
  return colour_;
}

uint32_t PixelProbe::source() {
  ScopedLock hold(lock_);
  return source_;
}

bool PixelProbe::is_armed() {
  ScopedLock hold(lock_);
  return armed_;
}

bool PixelProbe::is_the_probe_pixel(const RECTL* target) const {
  return target != nullptr && target->left == x_ && target->top == y_ &&
         target->right == x_ + 1 && target->bottom == y_ + 1;
}

ProbeAnswer PixelProbe::take_blit_while_armed(const RECTL* target, ROP4 rop4,
                                              const BRUSHOBJ* brush,
                                              const SURFOBJ* source_surface) {
  ScopedLock hold(lock_);
  if (!armed_) return ProbeAnswer::not_armed;
  if (!is_the_probe_pixel(target)) return ProbeAnswer::refused;
  uint8_t rop3 = static_cast<uint8_t>(rop4 & 0xFF);
  if (rop3 == pattern_copy && brush != nullptr) {
    colour_ = brush->iSolidColor;
    return ProbeAnswer::caught;
  }
  if (rop3 == source_copy && source_surface != nullptr) {
    // A second source copy only says that there was more than one.
    source_ = source_ == 0 ? reinterpret_cast<uint32_t>(source_surface->hsurf) : 1;
    return ProbeAnswer::caught;
  }
  return ProbeAnswer::refused;
}
