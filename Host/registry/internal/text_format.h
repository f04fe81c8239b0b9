// The registry file's text: writing a hive and reading one back (format in
// host/registry_store.h).
#pragma once

#include "registry/internal/key_tree.h"

#include <string>
#include <string_view>

namespace host::registry {

std::string write_hive_text(const Hive& hive);

struct TextError {
  size_t line = 0;  // counted from 1
  std::string message;
};
// Adds the keys and values of `text` to `hive`. Stops at the first damaged line and reports
// it; `hive` then holds what came before.
bool read_hive_text(std::string_view text, Hive& hive, TextError& error);

}  // namespace host::registry
