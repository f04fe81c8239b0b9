// Link records: rows of function pointers through which one part of the reader calls another
// that is installed later. Installing a record takes each given entry, and the default where
// the given one is null (or no record is given).
#pragma once

#include <string.h>

#include <cstddef>

template <typename LINKS>
void install_links(LINKS& target, const LINKS* given, const LINKS& defaults) {
  using Slot = void (*)();
  static_assert(sizeof(LINKS) % sizeof(Slot) == 0, "a record of function pointers");
  constexpr size_t slots = sizeof(LINKS) / sizeof(Slot);
  for (size_t slot = 0; slot < slots; ++slot) {
    Slot entry = nullptr;
    if (given != nullptr) memcpy(&entry, reinterpret_cast<const char*>(given) + slot * sizeof entry, sizeof entry);
    const LINKS& source = entry != nullptr ? *given : defaults;
    memcpy(reinterpret_cast<char*>(&target) + slot * sizeof entry,
           reinterpret_cast<const char*>(&source) + slot * sizeof entry, sizeof entry);
  }
}
