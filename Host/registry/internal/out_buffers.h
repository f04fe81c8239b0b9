// Filling the caller's buffers the way every registry call does: names in characters with
// a terminator, data in bytes, ERROR_MORE_DATA when a buffer is too small.
#pragma once

#include "registry/internal/key_tree.h"

namespace host::registry {

// Copies `name` with its terminator into `buffer` of *count characters; on success *count
// becomes the length without the terminator. Too small: ERROR_MORE_DATA, *count unchanged.
LONG copy_name_out(std::u16string_view name, LPWSTR buffer, LPDWORD count);

// Reports the value's type and copies its data into `data` of *size bytes. A null `data`
// with a size asks for the size only. Too small: ERROR_MORE_DATA with *size the size needed.
LONG copy_data_out(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size);

}  // namespace host::registry
