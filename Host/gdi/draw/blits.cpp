// PatBlt, BitBlt, StretchBlt, MaskBlt and TransparentImage.
#include <algorithm>
#include <optional>

#include "gdi/ddi/brush_object.h"
#include "gdi/ddi/clip_object.h"
#include "gdi/ddi/xlate_object.h"
#include "gdi/draw/driver_calls.h"

namespace host::gdi {
namespace {

BYTE rop3_of(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }
bool uses_source(BYTE code) { return (((code >> 2) ^ code) & 0x33) != 0; }
bool uses_pattern(BYTE code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// Cuts a same-size blit to the part whose source lies inside the source surface.
void clip_to_source(RECTL& target, RECTL& source, const Surface& surface) {
  LONG dx = std::max<LONG>(0, -source.left), dy = std::max<LONG>(0, -source.top);
  LONG cut_right = std::max<LONG>(0, source.right - surface.width());
  LONG cut_bottom = std::max<LONG>(0, source.bottom - surface.height());
  source = RECTL{source.left + dx, source.top + dy, source.right - cut_right,
                 source.bottom - cut_bottom};
  target = RECTL{target.left + dx, target.top + dy, target.right - cut_right,
                 target.bottom - cut_bottom};
}

bool is_empty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// The colour translation of a blit from `source` onto the target.
std::unique_ptr<EngineXlate> translation(const DrawTarget& target, const Surface& source,
                                         COLORREF source_background) {
  auto xlate = std::make_unique<EngineXlate>(source.color, target.surface().color,
                                             source.color.from_rgb(source_background & 0xFFFFFF));
  xlate->set_monochrome_colors(target.surface_color(target.state().text_color),
                               target.surface_color(target.state().background_color));
  return xlate;
}

// The selected brush as a pattern, when the operation reads one.
std::unique_ptr<EngineBrush> pattern_of(const DrawTarget& target, BYTE fore, BYTE back) {
  const BrushObject& brush = *target.state().brush.object;
  if ((!uses_pattern(fore) && !uses_pattern(back)) || brush.is_null()) return nullptr;
  return std::make_unique<EngineBrush>(target.surface_color(brush.color()));
}

struct SourceSurface {
  SurfaceRef surface;
  POINT origin{0, 0};
  COLORREF background = RGB(255, 255, 255);
};

// A device context or a bitmap (TransparentImage takes either).
bool source_of(HANDLE handle, SourceSurface& out) {
  if (auto bitmap = gdi_lookup_as<BitmapObject>(handle)) {
    out.surface = bitmap->surface;
    return true;
  }
  BlitSource source;
  if (!blit_source(static_cast<HDC>(handle), source)) return false;
  out.surface = source.surface;
  out.origin = source.origin;
  out.background = source.dc->state.background_color;
  return true;
}

BOOL masked_blit(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xs, int ys,
                 SURFOBJ* mask, POINTL mask_origin, BYTE fore, BYTE back) {
  DrawTarget target(hdcDest);
  if (!target) return FALSE;
  RECTL drawn = target.to_surface(x, y, x + w, y + h);
  SourceSurface source;
  RECTL from{};
  if (uses_source(fore) || uses_source(back)) {
    if (!source_of(hdcSrc, source)) return FALSE;
    from = RECTL{xs + source.origin.x, ys + source.origin.y,
                 xs + source.origin.x + (drawn.right - drawn.left),
                 ys + source.origin.y + (drawn.bottom - drawn.top)};
    RECTL before = drawn;
    clip_to_source(drawn, from, *source.surface);
    mask_origin.x += drawn.left - before.left;
    mask_origin.y += drawn.top - before.top;
  }
  if (is_empty(drawn)) return TRUE;
  EngineClip clip(target.clip(), drawn);
  if (clip.is_empty()) return TRUE;
  std::unique_ptr<EngineXlate> xlate;
  if (source.surface) xlate = translation(target, *source.surface, source.background);
  std::unique_ptr<EngineBrush> brush = pattern_of(target, fore, back);
  POINTL source_point{from.left, from.top};
  if (target.table().DrvBitBlt == nullptr) return FALSE;
  BOOL done = target.table().DrvBitBlt(
      target.surface_object(), source.surface ? &source.surface->object : nullptr, mask,
      clip.get(), xlate ? xlate->get() : nullptr, &drawn, source.surface ? &source_point : nullptr,
      mask ? &mask_origin : nullptr, brush ? brush->get() : nullptr, target.brush_origin(),
      fore | (ROP4{back} << 8));
  if (done) target.surface().touched();
  return done;
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

BOOL WINAPI PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop) {
  BYTE code = rop3_of(dwRop);
  if (uses_source(code)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hdc);
  if (!target) return FALSE;
  const BrushObject& brush = *target.state().brush.object;
  if (uses_pattern(code) && brush.is_null()) return TRUE;
  std::optional<COLORREF> pattern;
  if (uses_pattern(code)) pattern = brush.color();
  return pattern_blit(target, target.to_surface(nXLeft, nYLeft, nXLeft + nWidth, nYLeft + nHeight),
                      pattern, code);
}

BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc,
                   int nXSrc, int nYSrc, DWORD dwRop) {
  BYTE code = rop3_of(dwRop);
  if (!uses_source(code)) return PatBlt(hdcDest, nXDest, nYDest, nWidth, nHeight, dwRop);
  return masked_blit(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc, nullptr,
                     POINTL{0, 0}, code, code);
}

BOOL WINAPI MaskBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc,
                    int nXSrc, int nYSrc, HBITMAP hbmMask, int xMask, int yMask, DWORD dwRop) {
  BYTE fore = rop3_of(dwRop);
  BYTE back = static_cast<BYTE>((dwRop >> 24) & 0xFF);
  if (hbmMask == nullptr)
    return masked_blit(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc, nullptr,
                       POINTL{0, 0}, fore, fore);
  GraphicsCall call;
  BitmapRef mask = bitmap_from_handle(hbmMask);
  if (!mask) return FALSE;
  if (mask->surface->object.iBitmapFormat != BMF_1BPP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return masked_blit(hdcDest, nXDest, nYDest, nWidth, nHeight, hdcSrc, nXSrc, nYSrc,
                     &mask->surface->object, POINTL{xMask, yMask}, fore, back);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                       int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc,
                       int nWidthSrc, int nHeightSrc, DWORD dwRop) {
  if (nWidthDest == nWidthSrc && nHeightDest == nHeightSrc)
    return BitBlt(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest, hdcSrc,
                  nXOriginSrc, nYOriginSrc, dwRop);
  BYTE code = rop3_of(dwRop);
  DrawTarget target(hdcDest);
  if (!target) return FALSE;
  SourceSurface source;
  if (!source_of(hdcSrc, source)) return FALSE;
  // FIXME: mirrored blits (negative sizes) are drawn unmirrored.
  RECTL drawn = target.to_surface(nXOriginDest, nYOriginDest, nXOriginDest + nWidthDest,
                                  nYOriginDest + nHeightDest);
  LONG sx = nXOriginSrc + source.origin.x, sy = nYOriginSrc + source.origin.y;
  RECTL from{std::min<LONG>(sx, sx + nWidthSrc), std::min<LONG>(sy, sy + nHeightSrc),
             std::max<LONG>(sx, sx + nWidthSrc), std::max<LONG>(sy, sy + nHeightSrc)};
  if (is_empty(drawn) || is_empty(from)) return TRUE;
  EngineClip clip(target.clip(), drawn);
  if (clip.is_empty()) return TRUE;
  std::unique_ptr<EngineXlate> xlate = translation(target, *source.surface, source.background);
  std::unique_ptr<EngineBrush> brush = pattern_of(target, code, code);
  if (target.table().DrvAnyBlt == nullptr) return FALSE;
  BOOL done = target.table().DrvAnyBlt(
      target.surface_object(), &source.surface->object, nullptr, clip.get(), xlate->get(), nullptr,
      &drawn, &from, nullptr, brush ? brush->get() : nullptr, target.brush_origin(),
      code | (ROP4{code} << 8), static_cast<ULONG>(target.state().stretch_mode), BLT_STRETCH);
  if (done) target.surface().touched();
  return done;
}

BOOL WINAPI TransparentImage(HDC hdcDest, int nXDest, int nYDest, int nWidthDest, int nHeightDest,
                             HANDLE hSrc, int nXSrc, int nYSrc, int nWidthSrc, int nHeightSrc,
                             COLORREF crTransparent) {
  DrawTarget target(hdcDest);
  if (!target) return FALSE;
  SourceSurface source;
  if (!source_of(hSrc, source)) return FALSE;
  RECTL drawn = target.to_surface(nXDest, nYDest, nXDest + nWidthDest, nYDest + nHeightDest);
  RECTL from{nXSrc + source.origin.x, nYSrc + source.origin.y,
             nXSrc + source.origin.x + nWidthSrc, nYSrc + source.origin.y + nHeightSrc};
  if (is_empty(drawn) || is_empty(from)) return TRUE;
  EngineClip clip(target.clip(), drawn);
  if (clip.is_empty()) return TRUE;
  std::unique_ptr<EngineXlate> xlate = translation(target, *source.surface, source.background);
  ULONG key = source.surface->color.from_rgb(crTransparent & 0xFFFFFF);
  if (target.table().DrvTransparentBlt == nullptr) return FALSE;
  BOOL done = target.table().DrvTransparentBlt(target.surface_object(), &source.surface->object,
                                               clip.get(), xlate->get(), &drawn, &from, key);
  if (done) target.surface().touched();
  return done;
}
