// The region calls of the platform over HRGN handles.
#include <new>
#include <utility>

#include "gdi/regions/region_object.h"

namespace host::gdi {

HRGN region_handle_create(Region region) {
  try {
    return static_cast<HRGN>(gdi_insert(std::make_shared<RegionObject>(std::move(region))));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

// The object's type tells a region without a dynamic cast: every region call passes here.
std::shared_ptr<RegionObject> region_from_handle(HRGN handle) {
  GdiObjectRef object = gdi_lookup(handle);
  if (!object || object->object_type() != OBJ_REGION) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return std::static_pointer_cast<RegionObject>(object);
}

RECT normalized_rect(LONG left, LONG top, LONG right, LONG bottom) {
  RECT rect{left, top, right, bottom};
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  return rect;
}

}  // namespace host::gdi

using namespace host::gdi;

HRGN WINAPI CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  return region_handle_create(
      Region(normalized_rect(nLeftRect, nTopRect, nRightRect, nBottomRect)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprc) {
  if (!lprc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(lprc->left, lprc->top, lprc->right, lprc->bottom);
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> object = region_from_handle(hrgn);
  if (!object) return FALSE;
  object->region = Region(normalized_rect(nLeftRect, nTopRect, nRightRect, nBottomRect));
  return TRUE;
}

int WINAPI CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode) {
  if (fnCombineMode < RGN_MIN || fnCombineMode > RGN_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> dest = region_from_handle(hrgnDest);
  std::shared_ptr<RegionObject> source1 = region_from_handle(hrgnSrc1);
  if (!dest || !source1) return ERROR;
  if (fnCombineMode == RGN_COPY) {
    dest->region = source1->region;
    return dest->region.complexity();
  }
  std::shared_ptr<RegionObject> source2 = region_from_handle(hrgnSrc2);
  if (!source2) return ERROR;
  // RGN_AND..RGN_DIFF map in order onto the operations.
  RegionOp op = static_cast<RegionOp>(fnCombineMode - RGN_AND);
  dest->region = Region::combine(source1->region, source2->region, op);
  return dest->region.complexity();
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> object = region_from_handle(hrgn);
  if (!object) return ERROR;
  if (!lprc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  *lprc = object->region.bounds();
  return object->region.complexity();
}

int WINAPI OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset) {
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> object = region_from_handle(hrgn);
  if (!object) return ERROR;
  if (!object->region.offset(nXOffset, nYOffset)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  return object->region.complexity();
}

BOOL WINAPI PtInRegion(HRGN hrgn, int X, int Y) {
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> object = region_from_handle(hrgn);
  return object && object->region.contains(X, Y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprc) {
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> object = region_from_handle(hrgn);
  if (!object) return FALSE;
  if (!lprc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT rect = normalized_rect(lprc->left, lprc->top, lprc->right, lprc->bottom);
  return object->region.intersects(rect) ? TRUE : FALSE;
}

BOOL WINAPI EqualRgn(HRGN hSrcRgn1, HRGN hSrcRgn2) {
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> first = region_from_handle(hSrcRgn1);
  std::shared_ptr<RegionObject> second = region_from_handle(hSrcRgn2);
  if (!first || !second) return ERROR;
  return first->region == second->region ? TRUE : FALSE;
}
