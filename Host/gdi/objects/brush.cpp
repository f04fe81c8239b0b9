#include "gdi/objects/brush.h"

#include <map>

#include "gdi/objects/describe.h"

namespace host::gdi {
COLORREF system_color(int index) { return GetSysColor(index & 0xFF) & 0x00FFFFFF; }

COLORREF BrushObject::color() const {
  return system_color >= 0 ? host::gdi::system_color(system_color) : logical.lbColor;
}

int BrushObject::describe(int size, void* buffer) const {
  LOGBRUSH now = logical;
  now.lbColor = color();
  return describe_as(now, size, buffer);
}

}  // namespace host::gdi

using namespace host::gdi;

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lplb) {
  if (lplb == nullptr || (lplb->lbStyle != BS_SOLID && lplb->lbStyle != BS_NULL)) {
    // FIXME: hatched and pattern brushes are not drawn by this engine.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HBRUSH>(gdi_insert(std::make_shared<BrushObject>(*lplb, false)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF crColor) {
  LOGBRUSH brush{BS_SOLID, crColor & 0x00FFFFFF, 0};
  return CreateBrushIndirect(&brush);
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  // Only the colours the device has have brushes.
  int plain = nIndex & ~SYS_COLOR_INDEX_FLAG;
  if (plain < 0 || plain >= C_SYS_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static auto* brushes = new std::map<int, HBRUSH>;
  GdiGuard guard(gdi_lock());
  HBRUSH& handle = (*brushes)[plain];
  if (handle == nullptr) {
    auto brush = std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, 0, 0}, true);
    brush->system_color = plain;
    handle = static_cast<HBRUSH>(gdi_insert(brush));
  }
  return handle;
}
