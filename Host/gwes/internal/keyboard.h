// The keyboard's state and layout as the rest of the window system reads them.
#pragma once

#include <windows.h>

namespace host::gwes {

// Lock held. Down (0x80) and toggled (0x01) bits of every virtual key, as the input
// pipeline last set them.
const BYTE* async_key_states();
// Lock held. Records a key message a thread has read in that thread's own key state.
void update_key_state(BYTE* states, UINT message, WPARAM virtual_key);
// Lock held. The keyboard's own state follows a key event that passed the hooks.
void set_async_key(UINT message, WPARAM virtual_key);

// Where the pointer is, in screen coordinates (no lock needed).
POINT cursor_position();
void set_cursor_position(POINT point);

// The layout (a US keypad layout): scan codes with the 0xE000 prefix for extended keys.
UINT scan_code_of(UINT virtual_key);
UINT virtual_key_of(UINT scan_code, bool distinguish_sides);
// The character a key gives with the given shift and caps states; 0 when none.
WCHAR character_of(UINT virtual_key, bool shift, bool caps);

}  // namespace host::gwes
