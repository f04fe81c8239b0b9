#include "engine_text.h"

#include "kernel/internal/unicode_text.h"

namespace eci {

std::u16string widen(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int needed = MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::u16string(text.size(), u'\xFFFD');
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  MultiByteToWideChar(code_page, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::string narrow(std::u16string_view text, UINT code_page) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int needed = WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string(text.size(), '?');
  std::string bytes(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(code_page, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

std::string to_utf8(std::u16string_view text) { return host::text::utf8_from_utf16(text); }

}  // namespace eci
