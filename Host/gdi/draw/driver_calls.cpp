#include "gdi/draw/driver_calls.h"

#include "gdi/ddi/brush_object.h"
#include "gdi/ddi/clip_object.h"

namespace host::gdi {

BYTE rop3_of_mix(int rop2) {
  static const BYTE table[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                 0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};
  return table[rop2 % 16];
}

BOOL pattern_blit(DrawTarget& target, const RECTL& rect, std::optional<COLORREF> color,
                  BYTE rop3) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return TRUE;
  EngineClip clip(target.clip(), rect);
  if (clip.is_empty()) return TRUE;
  EngineBrush brush(color ? target.surface_color(*color) : 0);
  RECTL drawn = rect;
  ROP4 rop4 = rop3 | (ROP4{rop3} << 8);
  if (target.table().DrvBitBlt == nullptr) return FALSE;
  BOOL done = target.table().DrvBitBlt(target.surface_object(), nullptr, nullptr, clip.get(),
                                       nullptr, &drawn, nullptr, nullptr,
                                       color ? brush.get() : nullptr,
                                       target.brush_origin(), rop4);
  if (done) target.surface().touched();
  return done;
}

BOOL stroke_path(DrawTarget& target, EnginePath& path) {
  const PenObject& pen = *target.state().pen.object;
  if (pen.is_null() || path.is_empty()) return TRUE;
  RECTL bounds = path.pixel_bounds();
  LONG grow = pen.width() / 2 + 1;
  bounds = RECTL{bounds.left - grow, bounds.top - grow, bounds.right + grow, bounds.bottom + grow};
  EngineClip clip(target.clip(), bounds);
  if (clip.is_empty()) return TRUE;
  EngineBrush brush(target.surface_color(pen.logical.lopnColor));
  LINEATTRS attributes{};
  if (pen.width() > 1) {
    attributes.fl = LA_GEOMETRIC;
    attributes.elWidth.l = pen.width();
  } else {
    attributes.elWidth.l = 1;
  }
  MIX mix = static_cast<MIX>(target.state().rop2) | (static_cast<MIX>(target.state().rop2) << 8);
  if (target.table().DrvStrokePath == nullptr) return FALSE;
  BOOL done = target.table().DrvStrokePath(target.surface_object(), path.get(), clip.get(), nullptr,
                                           brush.get(), target.brush_origin(), &attributes, mix);
  if (done) target.surface().touched();
  return done;
}

BOOL fill_path(DrawTarget& target, EnginePath& path) {
  const BrushObject& brush_object = *target.state().brush.object;
  if (brush_object.is_null() || path.is_empty()) return TRUE;
  EngineClip clip(target.clip(), path.pixel_bounds());
  if (clip.is_empty()) return TRUE;
  EngineBrush brush(target.surface_color(brush_object.color()));
  MIX mix = static_cast<MIX>(target.state().rop2) | (static_cast<MIX>(target.state().rop2) << 8);
  if (target.table().DrvFillPath == nullptr) return FALSE;
  BOOL done = target.table().DrvFillPath(target.surface_object(), path.get(), clip.get(),
                                         brush.get(), target.brush_origin(), mix, FP_ALTERNATEMODE);
  if (done) target.surface().touched();
  return done;
}

std::shared_ptr<BrushObject> brush_for_fill(HBRUSH handle) {
  if (auto brush = gdi_lookup_as<BrushObject>(handle)) return brush;
  // (COLOR_x + 1), with or without the system colour flag.
  auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
  uint32_t index = (value & ~0x40000000u) - 1;
  if (value == 0 || index >= 64) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return gdi_lookup_as<BrushObject>(GetSysColorBrush(static_cast<int>(index)));
}

}  // namespace host::gdi
