#include "gdi/objects/pen.h"

#include "gdi/objects/describe.h"

namespace host::gdi {

int PenObject::describe(int size, void* buffer) const {
  return describe_as(logical, size, buffer);
}

}  // namespace host::gdi

using namespace host::gdi;

HPEN WINAPI CreatePenIndirect(const LOGPEN* lplgpn) {
  if (lplgpn == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGPEN pen = *lplgpn;
  if (pen.lopnStyle > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  pen.lopnWidth.y = 0;
  return static_cast<HPEN>(gdi_insert(std::make_shared<PenObject>(pen, false)));
}

HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF crColor) {
  LOGPEN pen{static_cast<UINT>(fnPenStyle), POINT{nWidth < 0 ? 0 : nWidth, 0}, crColor};
  return CreatePenIndirect(&pen);
}
