// The graphics process "\Windows\gwes.exe": the simulated phone starts it at boot and tests
// start it on a fresh device root. It loads the display driver named in the registry
// (HKEY_LOCAL_MACHINE\System\GDI\Drivers, "Display", else "MainDisplay") through the loader,
// so the driver is a module of that process, and enables the display.
#pragma once

#include <winddi.h>

#include <string>

namespace host {

// Starts the process and waits until the display is enabled. False, with the last error set,
// when no driver is named, the file cannot be loaded or the driver refuses; the process has
// ended then. True at once when it runs already.
bool start_graphics_process();
// Disables the display, unloads the driver and ends the process.
void stop_graphics_process();
DWORD graphics_process_id();  // 0 while it does not run
// The entry table the engine keeps for the display driver (null while none is loaded).
const DRVENABLEDATA* display_driver_table();
// The driver file named in the registry; empty when none is.
std::u16string display_driver_name();
// The callbacks the engine hands to every display driver it enables.
const ENGCALLBACKS* engine_callback_table();

}  // namespace host
