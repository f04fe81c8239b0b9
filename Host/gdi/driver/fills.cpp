// Paint (a clip region filled with a brush), GradientFill and AlphaBlend.
#include <algorithm>

#include "blit_job.h"
#include "clip_rects.h"
#include "entries.h"
#include "raster.h"

namespace host_display {
namespace {

// The rectangles of a clip object over its bounds (Paint has no target rectangle).
std::vector<RECTL> region_rects(CLIPOBJ* pco, const PixelView& view) {
  bool no_clip = pco == nullptr || pco == reinterpret_cast<CLIPOBJ*>(-1);
  RECTL bounds = no_clip ? view.bounds() : pco->rclBounds;
  return clip_rects(pco, bounds, view.bounds());
}

ULONG channel8(USHORT channel16) { return channel16 >> 8; }

ULONG mix_channel(ULONG a, ULONG b, LONG position, LONG length) {
  if (length <= 1) return a;
  return (a * (length - 1 - position) + b * position) / (length - 1);
}

ULONG gradient_color(const TRIVERTEX& from, const TRIVERTEX& to, LONG position, LONG length) {
  ULONG r = mix_channel(channel8(from.Red), channel8(to.Red), position, length);
  ULONG g = mix_channel(channel8(from.Green), channel8(to.Green), position, length);
  ULONG b = mix_channel(channel8(from.Blue), channel8(to.Blue), position, length);
  return (r << 16) | (g << 8) | b;
}

void gradient_rect(const PixelView& view, const Translation& colors,
                   const std::vector<RECTL>& clips, const TRIVERTEX& a, const TRIVERTEX& b,
                   bool vertical) {
  RECTL area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  LONG length = vertical ? area.bottom - area.top : area.right - area.left;
  for (const RECTL& clip : clips) {
    RECTL r = intersection(area, clip);
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) {
        LONG position = vertical ? y - area.top : x - area.left;
        ULONG rgb = gradient_color(a, b, position, length);
        view.set(x, y, colors.target().from_rgb(rgb));
      }
    }
  }
}

// `source` is already weighted by the constant alpha; `coverage` is how much of the target
// it hides.
ULONG blend_channel(ULONG source, ULONG target, ULONG coverage) {
  return std::min<ULONG>(source + (target * (255 - coverage) + 127) / 255, 255);
}

}  // namespace

BOOL paint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix) {
  BlitJob job;
  if (!view_of(pso, job.target)) return FALSE;
  job.fore = job.back = rop3_of_rop2(mix & 0xFF);
  job.pattern = pbo != nullptr ? pbo->iSolidColor : 0;
  job.clips = region_rects(pco, job.target);
  job.target_rect = job.source_rect = job.target.bounds();
  run_blit(job);
  return TRUE;
}

BOOL gradient_fill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                   ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents, POINTL*,
                   ULONG ulMode) {
  PixelView view;
  if (!view_of(psoDest, view) || pVertex == nullptr || pMesh == nullptr) return FALSE;
  if (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V) return FALSE;
  Translation colors(pxlo, 32, view.bits);
  RECTL extents = prclExtents != nullptr ? *prclExtents : view.bounds();
  std::vector<RECTL> clips = clip_rects(pco, extents, view.bounds());
  const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
  for (ULONG i = 0; i < nMesh; ++i) {
    if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex) return FALSE;
    gradient_rect(view, colors, clips, pVertex[rects[i].UpperLeft], pVertex[rects[i].LowerRight],
                  ulMode == GRADIENT_FILL_RECT_V);
  }
  return TRUE;
}

BOOL alpha_blend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                 RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj) {
  PixelView target, source;
  if (!view_of(psoDest, target) || !view_of(psoSrc, source) || prclDest == nullptr ||
      prclSrc == nullptr || pBlendObj == nullptr)
    return FALSE;
  const BLENDFUNCTION& blend = pBlendObj->BlendFunction;
  Translation colors(pxlo, source.bits, target.bits);
  bool per_pixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0 && source.bits == 32;
  ULONG constant = blend.SourceConstantAlpha;
  RECTL tr = *prclDest, sr = *prclSrc;
  LONG tw = tr.right - tr.left, th = tr.bottom - tr.top;
  LONG sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return FALSE;
  for (const RECTL& r : clip_rects(pco, tr, target.bounds())) {
    for (LONG y = r.top; y < r.bottom; ++y) {
      LONG sy = sr.top + ((y - tr.top) * sh) / th;
      for (LONG x = r.left; x < r.right; ++x) {
        LONG sx = sr.left + ((x - tr.left) * sw) / tw;
        if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
        ULONG raw = source.get(sx, sy);
        ULONG s = colors.source().to_rgb(raw);
        ULONG d = colors.target().to_rgb(target.get(x, y));
        // Per-pixel sources are premultiplied by their alpha; plain ones are weighted here.
        ULONG coverage = per_pixel ? ((raw >> 24) * constant + 127) / 255 : constant;
        ULONG out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          ULONG sc = (s >> shift) & 0xFF;
          ULONG weighted = (sc * constant + 127) / 255;
          out |= blend_channel(weighted, (d >> shift) & 0xFF, coverage) << shift;
        }
        target.set(x, y, colors.target().from_rgb(out));
      }
    }
  }
  return TRUE;
}

}  // namespace host_display
