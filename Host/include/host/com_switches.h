// Test switch of COM: make the next thread initialisations fail.
#pragma once

#include <windows.h>

namespace host {

// The next `count` CoInitializeEx calls fail with `error` and initialise nothing.
void fail_next_com_initialisations(int count, HRESULT error);

}  // namespace host
