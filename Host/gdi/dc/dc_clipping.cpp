// Clip regions of device contexts. The clip region is kept in device units relative to the
// window's origin, as the platform keeps it; the viewport origin moves drawing, not the clip.
#include "gdi/dc/device_context.h"
#include "gdi/regions/region_object.h"

namespace host::gdi {
namespace {

// The area the clip region starts from when there is none: the whole visible part.
Region unclipped(const DcGeometry& geometry) {
  Region all = geometry.visible;
  all.offset(-geometry.window_origin.x, -geometry.window_origin.y);
  return all;
}

// Replaces the clip region (no operation) or combines it with `with`.
int combine_clip(HDC hdc, const Region& with, std::optional<RegionOp> op) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return ERROR;
  DcGeometry geometry;
  if (!dc_geometry(*dc, geometry)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return ERROR;
  }
  Region current = dc->state.clip ? *dc->state.clip : unclipped(geometry);
  dc->state.clip = op ? Region::combine(current, with, *op) : with;
  return dc_clip_region(*dc, geometry).complexity();
}

RECT viewport_rect(const DeviceContext& dc, int left, int top, int right, int bottom) {
  RECT r = normalized_rect(left, top, right, bottom);
  OffsetRect(&r, dc.state.viewport_origin.x, dc.state.viewport_origin.y);
  return r;
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int fnMode) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return ERROR;
  if (hrgn == nullptr) {
    if (fnMode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    dc->state.clip.reset();
    return SIMPLEREGION;
  }
  std::shared_ptr<RegionObject> region = region_from_handle(hrgn);
  if (!region) return ERROR;
  switch (fnMode) {
    case RGN_COPY: return combine_clip(hdc, region->region, std::nullopt);
    case RGN_AND: return combine_clip(hdc, region->region, RegionOp::intersect);
    case RGN_OR: return combine_clip(hdc, region->region, RegionOp::unite);
    case RGN_XOR: return combine_clip(hdc, region->region, RegionOp::exclusive_or);
    case RGN_DIFF: return combine_clip(hdc, region->region, RegionOp::subtract);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
  }
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                             int nBottomRect) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return ERROR;
  Region rect(viewport_rect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect));
  return combine_clip(hdc, rect, RegionOp::intersect);
}

int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                           int nBottomRect) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return ERROR;
  Region rect(viewport_rect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect));
  return combine_clip(hdc, rect, RegionOp::subtract);
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprc) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc || lprc == nullptr) return ERROR;
  DcGeometry geometry;
  if (!dc_geometry(*dc, geometry)) return ERROR;
  Region clip = dc_clip_region(*dc, geometry);
  *lprc = clip.bounds();
  if (!clip.is_empty()) OffsetRect(lprc, -geometry.origin.x, -geometry.origin.y);
  return clip.complexity();
}

int WINAPI GetClipRgn(HDC hdc, HRGN hrgn) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return -1;
  std::shared_ptr<RegionObject> region = region_from_handle(hrgn);
  if (!region) return -1;
  if (!dc->state.clip) return 0;
  region->region = *dc->state.clip;
  return 1;
}
