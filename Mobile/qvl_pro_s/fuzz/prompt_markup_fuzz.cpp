// libFuzzer target of the prompt markup converter: arbitrary bytes as UTF-16 markup through
// the library's conversion and expansion calls, and as 8-bit markup in the single-byte and a
// double-byte code page, each rendered back to the wide form. Built
// by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <windows.h>

#include <vector>

#include "prompt_markup.h"
#include "qvl_pro_s.h"

namespace {

constexpr UINT code_pages[] = {1252, 932};
constexpr int capacities[] = {1, 3, CONVERT_CAPACITY};

void convert_wide(const uint8_t* data, size_t size) {
  std::vector<WCHAR> markup(size / 2 + 1, 0);
  memcpy(markup.data(), data, size / 2 * sizeof(WCHAR));
  qvlpro_DeleteStringD(qvlpro_ConvertW(markup.data()));
  qvlpro_DeleteStringW(qvlpro_ExpandPromptW(markup.data()));
  for (int capacity : capacities) {
    std::vector<WCHAR> text = markup;
    std::vector<DWORD> codes(capacity);
    int count = 0;
    if (parse_prompt_markup_w(text.data(), codes.data(), capacity, &count)) {
      WCHAR wide[64];
      render_prompt_wide(wide, 64, codes.data());
    }
  }
}

void convert_narrow(const uint8_t* data, size_t size) {
  for (UINT code_page : code_pages) {
    for (int capacity : capacities) {
      std::vector<char> text(data, data + size);
      text.push_back(0);
      std::vector<DWORD> codes(capacity);
      int count = 0;
      if (parse_prompt_markup(text.data(), codes.data(), capacity, code_page, &count)) {
        std::vector<WCHAR> wide(2 * CONVERT_CAPACITY);
        render_prompt_wide(wide.data(), int(wide.size()), codes.data());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  convert_wide(data, size);
  convert_narrow(data, size);
  return 0;
}
