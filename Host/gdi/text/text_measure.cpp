// Measuring text with the selected font: extents, metrics, the face name, character widths.
#include <algorithm>

#include "gdi/dc/device_context.h"
#include "gdi/text/font_object.h"

namespace host::gdi {
namespace {

// The selected font of a device context, or null with the last error set.
FontRef selected_font(HDC hdc) {
  DcRef dc = dc_from_handle(hdc);
  return dc ? dc->state.font.object : nullptr;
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
  FontRef font = selected_font(hdc);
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
  FontRef font = selected_font(hdc);
  if (!font) return FALSE;
  *lptm = text_metrics(*font);
  return TRUE;
}

int WINAPI GetTextFaceW(HDC hdc, int nCount, LPWSTR lpFaceName) {
  GdiGuard guard(gdi_lock());
  FontRef font = selected_font(hdc);
  if (!font) return 0;
  std::u16string name = font->realized->family().name;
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
  FontRef font = selected_font(hdc);
  if (!font) return FALSE;
  for (UINT c = iFirstChar; c <= iLastChar; ++c)
    lpBuffer[c - iFirstChar] = font->realized->advance(static_cast<char16_t>(c));
  return TRUE;
}
