// DrawTextW: lines and words laid out in a rectangle, each line drawn with ExtTextOutW.
#include <string>
#include <vector>

#include "gdi/gdi_objects.h"

namespace host::gdi {
namespace {

struct Measure {
  HDC hdc;
  LONG width(const std::u16string& text) const {
    SIZE size{};
    GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
};

// Removes the '&' prefixes ("&&" is an ampersand) and expands tabs.
std::u16string prepare(const WCHAR* text, int count, UINT format, LONG tab_width,
                       const Measure& measure) {
  std::u16string out;
  for (int i = 0; i < count; ++i) {
    char16_t c = text[i];
    if (c == u'&' && !(format & DT_NOPREFIX)) {
      if (i + 1 < count && text[i + 1] == u'&') ++i;
      else continue;
    }
    if (c == u'\t' && (format & DT_EXPANDTABS)) {
      size_t line_start = out.find_last_of(u'\n');
      std::u16string line = line_start == std::u16string::npos ? out : out.substr(line_start + 1);
      LONG at = measure.width(line);
      LONG next = (at / tab_width + 1) * tab_width;
      while (measure.width(line) < next) {
        line += u' ';
        out += u' ';
      }
      continue;
    }
    out += c;
  }
  return out;
}

// Breaks text into lines at line ends and, with DT_WORDBREAK, between words that would
// pass the right edge.
std::vector<std::u16string> break_lines(const std::u16string& text, UINT format, LONG width,
                                        const Measure& measure) {
  std::vector<std::u16string> lines;
  if (format & DT_SINGLELINE) {
    std::u16string line;
    for (char16_t c : text) line += (c == u'\r' || c == u'\n') ? u' ' : c;
    lines.push_back(line);
    return lines;
  }
  std::u16string line;
  auto finish = [&] {
    lines.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') continue;
    if (c == u'\n') {
      finish();
      continue;
    }
    if ((format & DT_WORDBREAK) && c != u' ' && (line.empty() || line.back() == u' ')) {
      size_t end = text.find_first_of(u" \r\n", i);
      std::u16string word = text.substr(i, end == std::u16string::npos ? end : end - i);
      std::u16string trimmed = line;
      while (!trimmed.empty() && trimmed.back() == u' ') trimmed.pop_back();
      if (!trimmed.empty() && measure.width(line + word) > width) {
        line = trimmed;
        finish();
      }
    }
    line += c;
  }
  finish();
  return lines;
}

void add_ellipsis(std::u16string& line, LONG width, const Measure& measure) {
  if (measure.width(line) <= width) return;
  while (!line.empty() && measure.width(line + u"...") > width) line.pop_back();
  line += u"...";
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

int WINAPI DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
  if (lpString == nullptr || lpRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (nCount < 0) nCount = static_cast<int>(std::char_traits<char16_t>::length(lpString));
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(hDC, &metrics)) return 0;
  Measure measure{hDC};
  LONG width = lpRect->right - lpRect->left;
  std::u16string text = prepare(lpString, nCount, uFormat, metrics.tmAveCharWidth * 8, measure);
  std::vector<std::u16string> lines = break_lines(text, uFormat, width, measure);
  LONG line_height = metrics.tmHeight + ((uFormat & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
  LONG height = line_height * static_cast<LONG>(lines.size());
  LONG top = lpRect->top;
  if (uFormat & DT_SINGLELINE) {
    if (uFormat & DT_VCENTER) top = lpRect->top + (lpRect->bottom - lpRect->top - line_height) / 2;
    if (uFormat & DT_BOTTOM) top = lpRect->bottom - line_height;
  }
  if (uFormat & DT_CALCRECT) {
    LONG widest = 0;
    for (const std::u16string& line : lines) widest = std::max(widest, measure.width(line));
    if (!(uFormat & DT_WORDBREAK) || widest > width) lpRect->right = lpRect->left + widest;
    lpRect->bottom = lpRect->top + height;
    return static_cast<int>(height);
  }
  UINT align = SetTextAlign(hDC, TA_LEFT | TA_TOP);
  UINT options = (uFormat & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  LONG y = top;
  for (std::u16string& line : lines) {
    if (uFormat & DT_END_ELLIPSIS) add_ellipsis(line, width, measure);
    LONG line_width = measure.width(line);
    LONG x = lpRect->left;
    if (uFormat & DT_CENTER) x = lpRect->left + (width - line_width) / 2;
    if (uFormat & DT_RIGHT) x = lpRect->right - line_width;
    ExtTextOutW(hDC, x, y, options, lpRect, line.data(), static_cast<UINT>(line.size()), nullptr);
    y += line_height;
  }
  SetTextAlign(hDC, align);
  if (uFormat & (DT_VCENTER | DT_BOTTOM)) return static_cast<int>(y - lpRect->top);
  return static_cast<int>(height);
}
