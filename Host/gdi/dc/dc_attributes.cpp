// The drawing attributes of a device context.
#include "gdi/dc/device_context.h"

namespace host::gdi {
namespace {

// Sets one attribute and returns its old value; `failed` when the handle is no device context.
template <class T, class Field>
T exchange_attribute(HDC hdc, Field field, T value, T failed) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return failed;
  T& slot = dc->state.*field;
  T previous = slot;
  slot = value;
  return previous;
}

template <class T, class Field>
T read_attribute(HDC hdc, Field field, T failed) {
  GdiGuard guard(gdi_lock());
  const DeviceContext* dc = dc_find_locked(hdc);  // borrowed while the lock is held
  return dc != nullptr ? dc->state.*field : failed;
}

bool exchange_point(HDC hdc, POINT DcState::*field, const POINT* value, LPPOINT previous) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return false;
  if (previous != nullptr) *previous = dc->state.*field;
  if (value != nullptr) dc->state.*field = *value;
  return true;
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF crColor) {
  return exchange_attribute<COLORREF>(hdc, &DcState::text_color, crColor, CLR_INVALID);
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  return read_attribute<COLORREF>(hdc, &DcState::text_color, CLR_INVALID);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF crColor) {
  return exchange_attribute<COLORREF>(hdc, &DcState::background_color, crColor, CLR_INVALID);
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  return read_attribute<COLORREF>(hdc, &DcState::background_color, CLR_INVALID);
}

int WINAPI SetBkMode(HDC hdc, int iBkMode) {
  if (iBkMode != TRANSPARENT && iBkMode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return exchange_attribute<int>(hdc, &DcState::background_mode, iBkMode, 0);
}

int WINAPI GetBkMode(HDC hdc) { return read_attribute<int>(hdc, &DcState::background_mode, 0); }

int WINAPI SetROP2(HDC hdc, int fnDrawMode) {
  if (fnDrawMode < R2_BLACK || fnDrawMode > R2_WHITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return exchange_attribute<int>(hdc, &DcState::rop2, fnDrawMode, 0);
}

int WINAPI GetROP2(HDC hdc) { return read_attribute<int>(hdc, &DcState::rop2, 0); }

UINT WINAPI SetTextAlign(HDC hdc, UINT fMode) {
  return exchange_attribute<UINT>(hdc, &DcState::text_align, fMode, GDI_ERROR);
}

UINT WINAPI GetTextAlign(HDC hdc) {
  return read_attribute<UINT>(hdc, &DcState::text_align, GDI_ERROR);
}

int WINAPI SetStretchBltMode(HDC hdc, int iStretchMode) {
  if (iStretchMode < BLACKONWHITE || iStretchMode > HALFTONE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return exchange_attribute<int>(hdc, &DcState::stretch_mode, iStretchMode, 0);
}

int WINAPI GetStretchBltMode(HDC hdc) {
  return read_attribute<int>(hdc, &DcState::stretch_mode, 0);
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int nXOrg, int nYOrg, LPPOINT lppt) {
  POINT value{nXOrg, nYOrg};
  return exchange_point(hdc, &DcState::brush_origin, &value, lppt) ? TRUE : FALSE;
}

BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
  return exchange_point(hdc, &DcState::brush_origin, nullptr, lppt) ? TRUE : FALSE;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int X, int Y, LPPOINT lpPoint) {
  POINT value{X, Y};
  return exchange_point(hdc, &DcState::viewport_origin, &value, lpPoint) ? TRUE : FALSE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lpPoint) {
  return exchange_point(hdc, &DcState::viewport_origin, nullptr, lpPoint) ? TRUE : FALSE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lpPoint) {
  return exchange_point(hdc, &DcState::position, nullptr, lpPoint) ? TRUE : FALSE;
}
