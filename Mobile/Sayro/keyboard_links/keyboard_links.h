// Connects the keyboard modes to the reader window, the settings interface and the
// operations engine; called once by the program's entry after the engine is connected.
#pragma once

void connect_keyboard_modes();
