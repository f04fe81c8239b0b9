// The shell's set-up of the server's, the client library's and the drivers' dialogs: full
// screen, a Done button, the input panel lowered, and a menu bar from a menu resource.
#pragma once

#include <windows.h>

void zym_set_up_shell_dialog(HWND dialog, UINT menu_bar_id, HINSTANCE resources);
