// Test switches of COM: make the next thread initialisations fail; choose the GUIDs that
// CoCreateGuid gives next.
#pragma once

#include <windows.h>

namespace host {

// The next `count` CoInitializeEx calls fail with `error` and initialise nothing.
void fail_next_com_initialisations(int count, HRESULT error);

// The next `count` CoCreateGuid calls give these GUIDs in order (after any queued before);
// then random ones again.
void queue_next_guids(const GUID* guids, int count);
void clear_queued_guids();

}  // namespace host
