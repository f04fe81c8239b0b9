// Measuring text with the selected font: extents, metrics, the face name, character widths.
#include <algorithm>
#include <string_view>

#include "gdi/dc/device_context.h"
#include "gdi/text/font_object.h"

namespace host::gdi {
namespace {

// Lock held. The selected font of a device context, or null with the last error set. Borrowed:
// the context holds it while the caller holds the lock (a text's every drawing asks, so no
// reference of its own and no second lock).
const FontObject* selected_font_locked(HDC hdc) {
  const DeviceContext* dc = dc_find_locked(hdc);
  return dc != nullptr ? dc->state.font.object.get() : nullptr;
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR lpszStr, int cchString, int nMaxExtent,
                                  LPINT lpnFit, LPINT alpDx, LPSIZE lpSize) {
  if (cchString < 0 || (cchString > 0 && lpszStr == nullptr) || lpSize == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  GdiGuard guard(gdi_lock());
  const FontObject* font = selected_font_locked(hdc);
  if (!font) return FALSE;
  LONG width = 0;
  int fit = 0;
  for (int i = 0; i < cchString; ++i) {
    width += font->realized->advance(lpszStr[i]);
    if (alpDx != nullptr) alpDx[i] = width;
    if (nMaxExtent < 0 || width <= nMaxExtent) fit = i + 1;
  }
  if (lpnFit != nullptr) *lpnFit = fit;
  *lpSize = SIZE{width, font->realized->cell_height()};
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize) {
  return GetTextExtentExPointW(hdc, lpString, c, -1, nullptr, nullptr, lpSize);
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  if (lptm == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  GdiGuard guard(gdi_lock());
  const FontObject* font = selected_font_locked(hdc);
  if (!font) return FALSE;
  *lptm = text_metrics(*font);
  return TRUE;
}

int WINAPI GetTextFaceW(HDC hdc, int nCount, LPWSTR lpFaceName) {
  GdiGuard guard(gdi_lock());
  const FontObject* font = selected_font_locked(hdc);
  if (!font) return 0;
  std::u16string_view name = font->realized->family().name;
  if (lpFaceName == nullptr) return static_cast<int>(name.size()) + 1;
  if (nCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int copied = std::min<int>(nCount - 1, static_cast<int>(name.size()));
  std::copy_n(name.begin(), copied, lpFaceName);
  lpFaceName[copied] = 0;
  return copied + 1;
}

BOOL WINAPI GetCharWidth32W(HDC hdc, UINT iFirstChar, UINT iLastChar, LPINT lpBuffer) {
  if (lpBuffer == nullptr || iLastChar < iFirstChar || iLastChar > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  GdiGuard guard(gdi_lock());
  const FontObject* font = selected_font_locked(hdc);
  if (!font) return FALSE;
  for (UINT c = iFirstChar; c <= iLastChar; ++c)
    lpBuffer[c - iFirstChar] = font->realized->advance(static_cast<char16_t>(c));
  return TRUE;
}
