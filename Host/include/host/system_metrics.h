// Test and boot facilities for the window system's settings: system metrics and the texts
// that SystemParametersInfoW reports.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// Sets one GetSystemMetrics value (any index 0-255).
void set_system_metric(int index, int value);
// Restores every metric, colour and parameter to the phone's defaults (240 x 320 screen).
void reset_system_settings();
// The device's OEM information string (SPI_GETOEMINFO).
// The value of a numeric parameter by its get code (70, 4160, 4162), as a test reads it.
DWORD system_parameter_number(unsigned get_code);
// Makes one set code take its value only by reference (0: every code takes the integer).
void set_parameter_taken_by_reference_only(unsigned set_code);
void set_oem_info(const std::u16string& text);

}  // namespace host
