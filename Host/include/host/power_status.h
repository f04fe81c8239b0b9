// The simulated device's power and battery status, which GetSystemPowerStatusEx and
// GetSystemPowerStatusEx2 report. Tests and the simulated phone set it; it starts as a full
// battery off the charger.
#pragma once

#include "platform/power.h"

namespace host {

void set_power_status(const SYSTEM_POWER_STATUS_EX2& status);
SYSTEM_POWER_STATUS_EX2 power_status();
// Plugs the charger in (AC_LINE_ONLINE) or out (AC_LINE_OFFLINE); any other line state too.
void set_ac_line_status(BYTE line_status);
// While false the status calls fail, as on a device without a battery driver.
void set_power_status_available(bool available);
// Back to the initial status, available.
void reset_power_status();

}  // namespace host
