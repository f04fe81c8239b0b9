// What the benchmarks share: the graphics process with the host display driver in a fresh
// device root, and the display interceptor loaded into it with the model's link open.
#pragma once

#include "testing/device_root_fixture.h"

// Installs the display driver, the interceptor, the installer's probe driver and
// small_screen_app.exe in `root` and starts the graphics process; false when that failed.
bool start_phone_display(host::testing::TemporaryDeviceRoot& root);
// Loads the interceptor into the graphics process as the situation library does (the
// installer's registry values, the probe driver's callbacks), starts this process's model and
// opens its link; false when any step failed.
bool load_interceptor_and_open_link();
