// AlphaBlend and GradientFill.
#include <algorithm>

#include "gdi/ddi/clip_object.h"
#include "gdi/ddi/xlate_object.h"
#include "gdi/draw/driver_calls.h"

using namespace host::gdi;

BOOL WINAPI AlphaBlend(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                       int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc,
                       int nWidthSrc, int nHeightSrc, BLENDFUNCTION blendFunction) {
  if (nWidthDest < 0 || nHeightDest < 0 || nWidthSrc < 0 || nHeightSrc < 0 ||
      blendFunction.BlendOp != AC_SRC_OVER) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hdcDest);
  if (!target) return FALSE;
  BlitSource source;
  if (!blit_source(hdcSrc, source)) return FALSE;
  RECTL drawn = target.to_surface(nXOriginDest, nYOriginDest, nXOriginDest + nWidthDest,
                                  nYOriginDest + nHeightDest);
  RECTL from{nXOriginSrc + source.origin.x, nYOriginSrc + source.origin.y,
             nXOriginSrc + source.origin.x + nWidthSrc, nYOriginSrc + source.origin.y + nHeightSrc};
  if (from.left < 0 || from.top < 0 || from.right > source.surface->width() ||
      from.bottom > source.surface->height()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (nWidthDest == 0 || nHeightDest == 0 || nWidthSrc == 0 || nHeightSrc == 0) return TRUE;
  EngineClip clip(target.clip(), drawn);
  if (clip.is_empty()) return TRUE;
  EngineXlate xlate(source.surface->color, target.surface().color, 0);
  BLENDOBJ blend{blendFunction};
  if (target.table().DrvAlphaBlend == nullptr) return FALSE;
  BOOL done = target.table().DrvAlphaBlend(target.surface_object(), &source.surface->object,
                                           clip.get(), xlate.get(), &drawn, &from, &blend);
  if (done) target.surface().touched();
  return done;
}

BOOL WINAPI GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nCount,
                         ULONG ulMode) {
  if (pVertex == nullptr || pMesh == nullptr ||
      (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V)) {
    // FIXME: triangle gradients are not drawn by this engine.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hdc);
  if (!target) return FALSE;
  std::vector<TRIVERTEX> vertices(pVertex, pVertex + nVertex);
  for (TRIVERTEX& v : vertices) {
    POINT p = target.to_surface(v.x, v.y);
    v.x = p.x;
    v.y = p.y;
  }
  const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
  RECTL extents{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  for (ULONG i = 0; i < nCount; ++i) {
    if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    for (ULONG index : {rects[i].UpperLeft, rects[i].LowerRight}) {
      extents.left = std::min(extents.left, vertices[index].x);
      extents.top = std::min(extents.top, vertices[index].y);
      extents.right = std::max(extents.right, vertices[index].x);
      extents.bottom = std::max(extents.bottom, vertices[index].y);
    }
  }
  if (nCount == 0 || extents.left >= extents.right || extents.top >= extents.bottom) return TRUE;
  EngineClip clip(target.clip(), extents);
  if (clip.is_empty()) return TRUE;
  EngineXlate xlate(ColorFormat::direct(32), target.surface().color, 0);
  POINTL dither{0, 0};
  if (target.table().DrvGradientFill == nullptr) return FALSE;
  BOOL done = target.table().DrvGradientFill(target.surface_object(), clip.get(), xlate.get(),
                                             vertices.data(), nVertex, pMesh, nCount, &extents,
                                             &dither, ulMode);
  if (done) target.surface().touched();
  return done;
}
