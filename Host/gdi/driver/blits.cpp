// BitBlt, CopyBits, AnyBlt and TransparentBlt.
#include "blit_job.h"
#include "clip_rects.h"
#include "entries.h"
#include "raster.h"

namespace host_display {
namespace {

RECTL ordered(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

// Fills what every blit shares; false when a surface cannot be reached.
bool prepare(BlitJob& job, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
             const RECTL& target_rect, const RECTL& source_rect, BRUSHOBJ* brush) {
  if (!view_of(target, job.target)) return false;
  bool needs_source = rop_uses_source(job.fore) || rop_uses_source(job.back);
  if (needs_source && !view_of(source, job.source)) return false;
  if (mask != nullptr) view_of(mask, job.mask);
  job.target_rect = target_rect;
  job.source_rect = source_rect;
  job.pattern = brush != nullptr ? brush->iSolidColor : 0;
  job.clips = clip_rects(clip, target_rect, job.target.bounds());
  return true;
}

}  // namespace

BOOL bit_blt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
             RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL*,
             ROP4 rop4) {
  if (prclTrg == nullptr) return FALSE;
  BlitJob job;
  job.fore = static_cast<BYTE>(rop4 & 0xFF);
  job.back = static_cast<BYTE>((rop4 >> 8) & 0xFF);
  RECTL target = ordered(*prclTrg);
  POINTL origin = pptlSrc != nullptr ? *pptlSrc : POINTL{0, 0};
  RECTL source{origin.x, origin.y, origin.x + (target.right - target.left),
               origin.y + (target.bottom - target.top)};
  if (!prepare(job, psoTrg, psoSrc, psoMask, pco, target, source, pbo)) return FALSE;
  if (pptlMask != nullptr) job.mask_origin = *pptlMask;
  Translation translation(pxlo, job.source.bits, job.target.bits);
  job.translation = &translation;
  run_blit(job);
  return TRUE;
}

BOOL copy_bits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
               POINTL* pptlSrc) {
  return bit_blt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr,
                 nullptr, 0xCCCC);
}

BOOL any_blt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
             POINTL*, RECTL* prclDst, RECTL* prclSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL*,
             ROP4 rop4, ULONG, ULONG) {
  if (prclDst == nullptr) return FALSE;
  BlitJob job;
  job.fore = static_cast<BYTE>(rop4 & 0xFF);
  job.back = static_cast<BYTE>((rop4 >> 8) & 0xFF);
  RECTL target = ordered(*prclDst);
  RECTL source = prclSrc != nullptr ? ordered(*prclSrc) : target;
  if (!prepare(job, psoDst, psoSrc, psoMask, pco, target, source, pbo)) return FALSE;
  if (pptlMask != nullptr) job.mask_origin = *pptlMask;
  Translation translation(pxlo, job.source.bits, job.target.bits);
  job.translation = &translation;
  run_blit(job);
  return TRUE;
}

BOOL transparent_blt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                     RECTL* prclDst, RECTL* prclSrc, ULONG TransColor) {
  if (prclDst == nullptr || prclSrc == nullptr) return FALSE;
  BlitJob job;
  RECTL target = ordered(*prclDst);
  if (!prepare(job, psoDst, psoSrc, nullptr, pco, target, ordered(*prclSrc), nullptr))
    return FALSE;
  Translation translation(pxlo, job.source.bits, job.target.bits);
  job.translation = &translation;
  job.transparent = true;
  job.transparent_value = TransColor;
  run_blit(job);
  return TRUE;
}

}  // namespace host_display
