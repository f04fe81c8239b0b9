// The pixel probe: while it is armed at a point, the blit hook hands every blit to it instead of
// the driver. A pattern copy with a brush onto exactly the 1 x 1 rectangle at the point gives up
// its brush colour, a source copy onto it gives up its source surface; both are answered as done
// and drawn nowhere, and every other blit fails. The model learns the device's colour masks so.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <stdint.h>

#include <atomic>

#include "critical_section.h"

enum class ProbeAnswer {
  not_armed,  // draw as usual
  caught,     // answer success without drawing
  refused,    // answer failure without drawing
};

class PixelProbe {
 public:
  static constexpr uint32_t no_colour = 0xFFFFFFFF;

  // Arms at (x, y): colour := no_colour, source := 0.
  void arm(LONG x, LONG y);
  void disarm();
  uint32_t colour();
  uint32_t source();
  bool is_armed();
  // The same without the lock (a glance that may be overtaken by an arm or disarm under way).
  bool is_armed_now() const { return armed_.load(std::memory_order_relaxed); }

  // Looks at a blit while armed; `rop4` as the driver received it.
  // Nearly every blit finds the probe unarmed; that is answered inline and without the lock.
  ProbeAnswer take_blit(const RECTL* target, ROP4 rop4, const BRUSHOBJ* brush,
                        const SURFOBJ* source_surface) {
    if (!armed_) return ProbeAnswer::not_armed;
    return take_blit_while_armed(target, rop4, brush, source_surface);
  }

 private:
  ProbeAnswer take_blit_while_armed(const RECTL* target, ROP4 rop4, const BRUSHOBJ* brush,
                                    const SURFOBJ* source_surface);
  bool is_the_probe_pixel(const RECTL* target) const;

  CriticalSection lock_;
  std::atomic<bool> armed_{false};  // also read without the lock, once per blit
  LONG x_ = 0;
  LONG y_ = 0;
  uint32_t colour_ = no_colour;
  uint32_t source_ = 0;
};
