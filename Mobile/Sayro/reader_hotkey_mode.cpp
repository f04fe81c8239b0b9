// The hot-key mode in force (0 normal, 1 reading cursor, 16 the reader key's mode, 17 the
// extended keys, 19 a dial, ...), for the tests on the running phone that check where a key
// leaves the user.
#include <windows.h>

#include "keyboard_modes.h"

extern "C" DWORD sayro_hotkey_mode(void) { return hotkeys_mode(); }
