// Creation and opening of named kernel objects in the one name space.
#pragma once

#include "kernel/internal/object.h"

#include <functional>

namespace host {

// Creates an object (unnamed when `name` is null or empty) and returns a new handle to it.
// An existing object of the same kind under `name` is opened instead, with
// ERROR_ALREADY_EXISTS; one of another kind fails with ERROR_INVALID_HANDLE.
HANDLE create_or_open_named(LPCWSTR name, const char* kind,
                            const std::function<ObjectRef()>& make);

// Opens an existing named object of `kind`; ERROR_FILE_NOT_FOUND when there is none.
HANDLE open_named(LPCWSTR name, const char* kind);

}  // namespace host
