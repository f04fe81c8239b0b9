// MoveToEx, LineTo and Polyline: open figures stroked with the pen. The last point is left out,
// so joined lines draw each pixel once.
#include "gdi/draw/driver_calls.h"

using namespace host::gdi;

BOOL WINAPI MoveToEx(HDC hdc, int X, int Y, LPPOINT lpPoint) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return FALSE;
  if (lpPoint != nullptr) *lpPoint = dc->state.position;
  dc->state.position = POINT{X, Y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd) {
  DrawTarget target(hdc);
  if (!target) return FALSE;
  POINT from = target.state().position;
  EnginePath path;
  path.add_figure({target.to_surface(from.x, from.y), target.to_surface(nXEnd, nYEnd)}, false);
  BOOL done = stroke_path(target, path);
  if (done) target.dc().state.position = POINT{nXEnd, nYEnd};
  return done;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* lppt, int cPoints) {
  if (lppt == nullptr || cPoints < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hdc);
  if (!target) return FALSE;
  std::vector<POINT> points;
  for (int i = 0; i < cPoints; ++i) points.push_back(target.to_surface(lppt[i].x, lppt[i].y));
  EnginePath path;
  path.add_figure(points, false);
  return stroke_path(target, path);
}
