// Link records: rows of function pointers through which one part of the reader calls another
// that is installed later. Installing a record takes each given entry, and the default where
// the given one is null (or no record is given).
#pragma once

#include <string.h>

#include <cstddef>
#include <initializer_list>
#include <type_traits>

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

// Sets a table to the record in force with the entries of the given parts filled in. The
// program fills each table from every part and sets it once (reader_wiring.cpp); a test that
// wires a few parts alone sets their entries with this.
template <typename LINKS>
void set_filled_links(const LINKS& in_force, void (*set)(const LINKS*),
                      std::initializer_list<std::type_identity_t<void (*)(LINKS*)>> fills) {
  LINKS record = in_force;
  for (auto fill : fills) fill(&record);
  set(&record);
}
