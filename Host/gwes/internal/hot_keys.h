// Registered hot keys, checked by the key pipeline after the low-level hooks.
#pragma once

#include "gwes/internal/window.h"

namespace host::gwes {

// Lock held. True when `key` (pressed, with the modifiers held now) is a registered hot key:
// WM_HOTKEY has been posted to its window and the key goes no further.
bool take_hot_key(UINT key, bool up);
// Lock held. A window that goes takes its hot keys with it.
void forget_hot_keys_of(HWND window);

}  // namespace host::gwes
