// libFuzzer target of the registry file's reader: arbitrary text read into a hive the way
// the boot reads the registry file. Text that reads is written back and read again, and the
// second writing must equal the first, so that a saved registry always loads as it was.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string_view>

#include "registry/internal/text_format.h"

using namespace host::registry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Hive hive;
  TextError error;
  if (!read_hive_text(text, hive, error)) return 0;
  std::string written = write_hive_text(hive);
  Hive again;
  if (!read_hive_text(written, again, error)) {
    fprintf(stderr, "the written registry does not read back: line %zu: %s\n", error.line,
            error.message.c_str());
    abort();
  }
  if (write_hive_text(again) != written) {
    fprintf(stderr, "the registry read back is written differently\n");
    abort();
  }
  return 0;
}
