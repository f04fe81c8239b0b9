// Test and boot facilities for the window system's settings: system metrics and the texts
// that SystemParametersInfoW reports.
#pragma once

#include <string>

namespace host {

// Sets one GetSystemMetrics value (any index 0-255).
void set_system_metric(int index, int value);
// Restores every metric, colour and parameter to the phone's defaults (240 x 320 screen).
void reset_system_settings();
// The device's OEM information string (SPI_GETOEMINFO).
void set_oem_info(const std::u16string& text);

}  // namespace host
