// EnumFontFamiliesW and EnumFontsW over the built-in families. Without a family name every
// family is reported once; with one, each of its weights. Every family carries the TrueType
// bit, as every face of the phone is an outline face.
#include <cstring>

#include "gdi/dc/device_context.h"
#include "gdi/text/font_object.h"

namespace host::gdi {
namespace {

void copy_name(WCHAR* to, size_t room, const char16_t* from) {
  size_t i = 0;
  for (; from[i] != 0 && i + 1 < room; ++i) to[i] = from[i];
  to[i] = 0;
}

int report(const FontFamily& family, bool bold, FONTENUMPROCW proc, LPARAM data) {
  ENUMLOGFONTW logical{};
  LOGFONTW& lf = logical.elfLogFont;
  lf.lfHeight = 14;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = family.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfPitchAndFamily = family.pitch_and_family;
  copy_name(lf.lfFaceName, LF_FACESIZE, family.name.data());
  copy_name(logical.elfFullName, LF_FULLFACESIZE, family.name.data());
  copy_name(logical.elfStyle, LF_FACESIZE, bold ? u"Bold" : u"Regular");
  FontObject font(lf, false);
  TEXTMETRICW tm = text_metrics(font);
  NEWTEXTMETRICW metrics{};
  std::memcpy(&metrics, &tm, sizeof(tm));
  metrics.ntmSizeEM = static_cast<UINT>(tm.tmHeight - tm.tmInternalLeading);
  metrics.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
  metrics.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
  DWORD type = TRUETYPE_FONTTYPE;
  return proc(&logical.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&metrics), type, data);
}

bool names_family(LPCWSTR name, const FontFamily& family) {
  for (size_t i = 0;; ++i) {
    char16_t a = name[i], b = family.name.data()[i];
    if (a >= u'A' && a <= u'Z') a += 32;
    if (b >= u'A' && b <= u'Z') b += 32;
    if (a != b) return false;
    if (a == 0) return true;
  }
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

int WINAPI EnumFontFamiliesW(HDC hdc, LPCWSTR lpszFamily, FONTENUMPROCW lpEnumFontFamProc,
                             LPARAM lParam) {
  if (lpEnumFontFamProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  {
    GdiGuard guard(gdi_lock());
    if (!dc_from_handle(hdc)) return 0;
  }
  int result = 1;
  for (const FontFamily& family : font_families()) {
    if (lpszFamily == nullptr) {
      result = report(family, false, lpEnumFontFamProc, lParam);
    } else if (names_family(lpszFamily, family)) {
      result = report(family, false, lpEnumFontFamProc, lParam);
      if (result != 0) result = report(family, true, lpEnumFontFamProc, lParam);
    }
    if (result == 0) break;
  }
  return result;
}

int WINAPI EnumFontsW(HDC hdc, LPCWSTR lpFaceName, FONTENUMPROCW lpFontFunc, LPARAM lParam) {
  return EnumFontFamiliesW(hdc, lpFaceName, lpFontFunc, lParam);
}
