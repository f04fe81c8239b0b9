// The engine's services for drivers, in the order of ENGCALLBACKS.
#include "gdi/ddi/brush_object.h"
#include "gdi/ddi/callback_gates.h"
#include "gdi/ddi/clip_object.h"
#include "gdi/ddi/device.h"
#include "gdi/ddi/palette_object.h"
#include "gdi/ddi/path_object.h"
#include "gdi/ddi/xlate_object.h"
#include "gdi/objects/bitmap.h"

#include <cstring>

namespace host::gdi {
namespace {

PVOID brush_alloc_realization(BRUSHOBJ* pbo, ULONG cj) {
  EngineBrush* brush = EngineBrush::from(pbo);
  return brush ? brush->allocate_realization(cj) : nullptr;
}

PVOID brush_get_realization(BRUSHOBJ* pbo) {
  return EngineBrush::from(pbo) ? pbo->pvRbrush : nullptr;
}

ULONG clip_enum_start(CLIPOBJ* pco, BOOL bAll, ULONG, ULONG iDirection, ULONG cLimit) {
  EngineClip* clip = EngineClip::from(pco);
  return clip ? clip->enum_start(bAll != FALSE, iDirection, cLimit) : 0;
}

BOOL clip_enumerate(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
  EngineClip* clip = EngineClip::from(pco);
  if (clip == nullptr || pul == nullptr) {
    if (pul != nullptr && cj >= sizeof(ULONG)) *pul = 0;
    return FALSE;
  }
  return clip->enumerate(cj, pul) ? TRUE : FALSE;
}

ULONG palette_get_colors(PALOBJ*, ULONG, ULONG, ULONG*) { return 0; }

VOID path_enum_start(PATHOBJ* ppo) {
  if (EnginePath* path = EnginePath::from(ppo)) path->enum_start();
}

BOOL path_enumerate(PATHOBJ* ppo, PATHDATA* ppd) {
  EnginePath* path = EnginePath::from(ppo);
  if (path == nullptr || ppd == nullptr) return FALSE;
  return path->enumerate(ppd) ? TRUE : FALSE;
}

VOID path_bounds(PATHOBJ* ppo, PRECTFX prectfx) {
  EnginePath* path = EnginePath::from(ppo);
  if (path != nullptr && prectfx != nullptr) *prectfx = path->bounds();
}

ULONG xlate_get_palette(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal) {
  EngineXlate* xlate = EngineXlate::from(pxlo);
  return xlate ? xlate->palette(iPal, cPal, pPal) : 0;
}

// Until the engine knows the device, a surface of the driver gets the usual format for its
// depth; the device's own masks replace them once it is enabled.
ColorFormat provisional_format(ULONG format) {
  int bits = bits_per_pixel(format);
  if (bits == 16) return ColorFormat::rgb565();
  if (bits > 16) return ColorFormat::direct(bits);
  if (bits == 0) return ColorFormat::rgb565();
  return ColorFormat::indexed(bits, default_palette(bits));
}

HGDIOBJ insert_driver_surface(DHSURF dhsurf, SIZEL sizl, ULONG format, USHORT type) {
  if (sizl.cx <= 0 || sizl.cy <= 0) return nullptr;
  SurfaceRef surface = make_driver_surface(dhsurf, sizl, provisional_format(format), type);
  return bitmap_insert(std::make_shared<BitmapObject>(surface));
}

HSURF create_device_surface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  return reinterpret_cast<HSURF>(insert_driver_surface(dhsurf, sizl, iFormatCompat, STYPE_DEVICE));
}

BOOL delete_surface(HSURF hsurf) {
  auto handle = reinterpret_cast<HGDIOBJ>(hsurf);
  if (!gdi_lookup_as<BitmapObject>(handle)) return FALSE;
  return gdi_remove(handle) ? TRUE : FALSE;
}

HBITMAP create_device_bitmap(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  return static_cast<HBITMAP>(
      insert_driver_surface(dhsurf, sizl, iFormatCompat, STYPE_DEVBITMAP));
}

HPALETTE create_palette(ULONG iMode, ULONG cColors, PULONG pulColors, FLONG flRed, FLONG flGreen,
                        FLONG flBlue) {
  auto palette = std::make_shared<PaletteObject>();
  palette->mode = iMode;
  if (pulColors != nullptr) palette->colors.assign(pulColors, pulColors + cColors);
  palette->masks[0] = flRed;
  palette->masks[1] = flGreen;
  palette->masks[2] = flBlue;
  return static_cast<HPALETTE>(gdi_insert(palette));
}

// Every entry is a function pointer; the table is handed out through the fixed gates.
ENGCALLBACKS gated(ENGCALLBACKS callbacks) {
  static_assert(sizeof(ENGCALLBACKS) % sizeof(void*) == 0);
  void* entries[sizeof(ENGCALLBACKS) / sizeof(void*)];
  std::memcpy(entries, &callbacks, sizeof(entries));
  route_through_gates(entries, sizeof(ENGCALLBACKS) / sizeof(void*));
  std::memcpy(&callbacks, entries, sizeof(entries));
  return callbacks;
}

}  // namespace

ENGCALLBACKS* engine_callbacks() {
  static ENGCALLBACKS callbacks = gated(ENGCALLBACKS{
      brush_alloc_realization, brush_get_realization, clip_enum_start,       clip_enumerate,
      palette_get_colors,      path_enum_start,       path_enumerate,        path_bounds,
      xlate_get_palette,       create_device_surface, delete_surface,        create_device_bitmap,
      create_palette});
  return &callbacks;
}

}  // namespace host::gdi
