// A private anonymous mapping at the first free address of a list of fixed low addresses, so
// that what lies in it has the same address at every boot of the phone, wherever the host's
// libraries were loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace host::gdi {

// The mapping (readable and writable), at the first of `addresses` that is free; null when none
// is. Nothing already mapped is replaced.
void* map_at_fixed_address(size_t size, std::initializer_list<uintptr_t> addresses);

}  // namespace host::gdi
