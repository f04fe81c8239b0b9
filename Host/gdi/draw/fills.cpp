// FillRect, FrameRect, InvertRect, DrawFocusRect and FillRgn.
#include "gdi/ddi/brush_object.h"
#include "gdi/ddi/clip_object.h"
#include "gdi/draw/driver_calls.h"
#include "gdi/regions/region_object.h"

namespace host::gdi {
namespace {

constexpr BYTE kPatternCopy = 0xF0;
constexpr BYTE kDestinationInvert = 0x55;

// The four one-pixel edges of a rectangle (surface coordinates).
std::vector<RECTL> edges(const RECTL& r) {
  if (r.right - r.left <= 2 || r.bottom - r.top <= 2) return {r};
  return {RECTL{r.left, r.top, r.right, r.top + 1}, RECTL{r.left, r.bottom - 1, r.right, r.bottom},
          RECTL{r.left, r.top + 1, r.left + 1, r.bottom - 1},
          RECTL{r.right - 1, r.top + 1, r.right, r.bottom - 1}};
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (lprc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DrawTarget target(hDC);
  if (!target) return 0;
  std::shared_ptr<BrushObject> brush = brush_for_fill(hbr);
  if (!brush) return 0;
  if (brush->is_null()) return 1;
  // An inverted rectangle fills nothing.
  if (lprc->left >= lprc->right || lprc->top >= lprc->bottom) return 1;
  RECTL rect = target.to_surface(lprc->left, lprc->top, lprc->right, lprc->bottom);
  return pattern_blit(target, rect, brush->color(), kPatternCopy) ? 1 : 0;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (lprc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DrawTarget target(hDC);
  if (!target) return 0;
  std::shared_ptr<BrushObject> brush = brush_for_fill(hbr);
  if (!brush) return 0;
  if (brush->is_null() || lprc->left >= lprc->right || lprc->top >= lprc->bottom) return 1;
  RECTL rect = target.to_surface(lprc->left, lprc->top, lprc->right, lprc->bottom);
  for (const RECTL& edge : edges(rect))
    if (!pattern_blit(target, edge, brush->color(), kPatternCopy)) return 0;
  return 1;
}

BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc) {
  if (lprc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hDC);
  if (!target) return FALSE;
  RECTL rect = target.to_surface(lprc->left, lprc->top, lprc->right, lprc->bottom);
  return pattern_blit(target, rect, std::nullopt, kDestinationInvert);
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (lprc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hDC);
  if (!target) return FALSE;
  // FIXME: the platform dots the frame; it is drawn solid (inverted) here.
  RECTL rect = target.to_surface(lprc->left, lprc->top, lprc->right, lprc->bottom);
  for (const RECTL& edge : edges(rect))
    if (!pattern_blit(target, edge, std::nullopt, kDestinationInvert)) return FALSE;
  return TRUE;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  DrawTarget target(hdc);
  if (!target) return FALSE;
  std::shared_ptr<RegionObject> region = region_from_handle(hrgn);
  std::shared_ptr<BrushObject> brush = brush_for_fill(hbr);
  if (!region || !brush) return FALSE;
  if (brush->is_null() || region->region.is_empty()) return TRUE;
  Region area = region->region;
  area.offset(target.origin().x, target.origin().y);
  Region painted = Region::combine(area, target.clip(), RegionOp::intersect);
  RECT box = area.bounds();
  EngineClip clip(painted, RECTL{box.left, box.top, box.right, box.bottom});
  if (clip.is_empty()) return TRUE;
  EngineBrush pattern(target.surface_color(brush->color()));
  if (target.table().DrvPaint == nullptr) return FALSE;
  BOOL done = target.table().DrvPaint(target.surface_object(), clip.get(), pattern.get(),
                                      target.brush_origin(), R2_COPYPEN | (R2_COPYPEN << 8));
  if (done) target.surface().touched();
  return done;
}
