// libFuzzer target of the prompt file loader: arbitrary bytes as a language's prompt file
// (UTF-16 after FF FE, else 8-bit), loaded through the library's call and read back through
// its getters; the same bytes are also split into prompt lines from a copy of exactly their
// size, so that a read past the end of the text is seen (the loader itself reads a mapped
// view, where such a read would go unnoticed). Built by CMake under PHONE_FUZZ
// (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <windows.h>

#include <string>
#include <vector>

#include "prompt_lines.h"
#include "qvl_pro_s.h"
#include "testing/device_root_fixture.h"

namespace {

host::testing::TemporaryDeviceRoot* root = nullptr;

template <class Char>
void read_lines(const Char* text, const Char* end) {
  // The loader's own one-pass collection, so that the fuzzer reaches the path the phone runs.
  PromptLine<Char>* lines = nullptr;
  int count = collect_prompt_lines(text, end, &lines);
  Char value[PROMPT_VALUE_LIMIT + 1];
  for (int i = 0; lines != nullptr && i < count; ++i) {
    line_has_label(lines[i], u"SYSTEM_BATTERY_PERCENT");
    copy_prompt_value(lines[i], value, PROMPT_VALUE_LIMIT + 1);
    copy_prompt_value(lines[i], value, 2);
  }
  delete[] lines;
}

void read_lines_exactly(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    std::vector<WCHAR> units((size - 2) / 2);
    memcpy(units.data(), data + 2, units.size() * sizeof(WCHAR));
    read_lines(units.data(), units.data() + units.size());
  } else {
    std::vector<char> bytes(data, data + size);
    read_lines(bytes.data(), bytes.data() + bytes.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = new host::testing::TemporaryDeviceRoot("prompt_file_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  read_lines_exactly(data, size);
  root->write_file("Prompts/PRO00044.INI", std::string(reinterpret_cast<const char*>(data), size));
  qvlpro_IsUnicode(44, u"\\Prompts", 0);
  if (qvlpro_LoadPrompts(44, u"\\Prompts", 0, 0) > 0) {
    for (int number = 0; number < 1100; number += 7) {
      qvlpro_GetPromptW(number);
      qvlpro_GetPromptD(number);
    }
    qvlpro_GetPromptFromLabelW(u"SYSTEM_");
  }
  qvlpro_DeletePrompts();
  return 0;
}
