// MultiByteToWideChar, WideCharToMultiByte and the code page queries.
#include "files/internal/platform.h"

#include <cstring>
#include <string>

#include "files/internal/code_pages.h"
#include "files/internal/unicode_text.h"

using namespace host::nls;

namespace {

constexpr DWORD multibyte_flags =
    MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
constexpr DWORD wide_flags =
    WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS;

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

void decode_with_table(const CodePage& table, const uint8_t* in, size_t length,
                       std::u16string& out, bool& invalid) {
  for (size_t i = 0; i < length; ++i) {
    uint16_t code = in[i];
    if (table.is_lead_byte(in[i])) {
      if (i + 1 < length && in[i + 1] != 0) {
        code = static_cast<uint16_t>((in[i] << 8) | in[i + 1]);
        ++i;
      }
    }
    char16_t c = table.to_wide(code);
    if (c == CodePage::no_char) {
      invalid = true;
      c = table.unicode_default;
    }
    out += c;
  }
}

void append_code(std::string& out, uint16_t code) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// The byte form that stands for characters without one: the caller's default character
// (one character of this code page) or the code page's own.
uint16_t default_code(const CodePage& table, LPCSTR caller_default) {
  if (!caller_default) return table.default_code;
  auto lead = static_cast<uint8_t>(caller_default[0]);
  if (table.is_lead_byte(lead) && caller_default[1] != 0)
    return static_cast<uint16_t>((lead << 8) | static_cast<uint8_t>(caller_default[1]));
  return lead;
}

void encode_with_table(const CodePage& table, const char16_t* in, size_t length,
                       uint16_t fallback, std::string& out, bool& used_default) {
  for (size_t i = 0; i < length; ++i) {
    char16_t c = in[i];
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < length && in[i + 1] >= 0xDC00 &&
                in[i + 1] <= 0xDFFF;
    uint16_t code = pair ? CodePage::no_code : table.from_wide(c);
    if (pair) ++i;  // a character beyond 16 bits has no form in these code pages
    if (code == CodePage::no_code) {
      used_default = true;
      code = fallback;
    }
    append_code(out, code);
  }
}

// Hands a converted text to the caller the platform's way: its size when the output size
// is 0, ERROR_INSUFFICIENT_BUFFER when it does not fit.
template <class Char, class Text>
int deliver(const Text& text, Char* out, int out_size) {
  int size = static_cast<int>(text.size());
  if (out_size == 0) return size;
  if (size > out_size) {
    std::memcpy(out, text.data(), out_size * sizeof(Char));
    return fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(out, text.data(), size * sizeof(Char));
  return size;
}

}  // namespace

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                          int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar) {
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (cchWideChar && !lpWideCharStr))
    return fail(ERROR_INVALID_PARAMETER);
  UINT page = actual_code_page(CodePage);
  if ((dwFlags & ~multibyte_flags) || (page == CP_UTF8 && (dwFlags & ~MB_ERR_INVALID_CHARS)))
    return fail(ERROR_INVALID_FLAGS);
  size_t length = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : cbMultiByte;
  std::u16string text;
  bool invalid = false;
  if (page == CP_UTF8) {
    invalid = !host::files::utf16_from_utf8(
        std::string_view(lpMultiByteStr, length), text);
  } else if (const host::nls::CodePage* table = code_page_table(page)) {
    decode_with_table(*table, reinterpret_cast<const uint8_t*>(lpMultiByteStr), length, text,
                      invalid);
  } else {
    return fail(ERROR_INVALID_PARAMETER);
  }
  if (invalid && (dwFlags & MB_ERR_INVALID_CHARS)) return fail(ERROR_NO_UNICODE_TRANSLATION);
  return deliver(text, lpWideCharStr, cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                                          int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                          LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (cbMultiByte && !lpMultiByteStr))
    return fail(ERROR_INVALID_PARAMETER);
  UINT page = actual_code_page(CodePage);
  if (page == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) return fail(ERROR_INVALID_PARAMETER);
  if ((dwFlags & ~wide_flags) || (page == CP_UTF8 && dwFlags)) return fail(ERROR_INVALID_FLAGS);
  size_t length = cchWideChar < 0 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                  : cchWideChar;
  std::string text;
  bool used_default = false;
  if (page == CP_UTF8) {
    text = host::files::utf8_from_utf16(std::u16string_view(lpWideCharStr, length));
  } else if (const host::nls::CodePage* table = code_page_table(page)) {
    encode_with_table(*table, lpWideCharStr, length, default_code(*table, lpDefaultChar), text,
                      used_default);
  } else {
    return fail(ERROR_INVALID_PARAMETER);
  }
  if (lpUsedDefaultChar) *lpUsedDefaultChar = used_default ? TRUE : FALSE;
  return deliver(text, lpMultiByteStr, cbMultiByte);
}

extern "C" BOOL WINAPI IsValidCodePage(UINT CodePage) {
  return CodePage == CP_UTF8 || (CodePage > CP_THREAD_ACP && code_page_table(CodePage));
}

extern "C" BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  const host::nls::CodePage* table = code_page_table(actual_code_page(CodePage));
  if (!table) {
    if (actual_code_page(CodePage) != CP_UTF8) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return table->is_lead_byte(TestChar) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return IsDBCSLeadByteEx(CP_ACP, TestChar); }

extern "C" BOOL WINAPI GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
  if (!lpCPInfo) return fail(ERROR_INVALID_PARAMETER);
  UINT page = actual_code_page(CodePage);
  *lpCPInfo = CPINFO{};
  lpCPInfo->DefaultChar[0] = '?';
  if (page == CP_UTF8) {
    lpCPInfo->MaxCharSize = 4;
    return TRUE;
  }
  const host::nls::CodePage* table = code_page_table(page);
  if (!table) return fail(ERROR_INVALID_PARAMETER);
  lpCPInfo->MaxCharSize = table->double_byte ? 2 : 1;
  // Lead bytes as ranges (first, last), ended by a zero pair.
  int slot = 0;
  for (int byte = 0; byte < 256 && slot + 2 < MAX_LEADBYTES; ++byte) {
    if (!table->is_lead_byte(byte)) continue;
    int last = byte;
    while (last + 1 < 256 && table->is_lead_byte(last + 1)) ++last;
    lpCPInfo->LeadByte[slot++] = static_cast<BYTE>(byte);
    lpCPInfo->LeadByte[slot++] = static_cast<BYTE>(last);
    byte = last;
  }
  return TRUE;
}
