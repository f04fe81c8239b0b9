// The reader's system snapshot, refreshed on request, and the device strings it holds.
#pragma once

#include <qvl_systeminfo.h>

// Application key i is 224 + i until the reader's settings give another.
extern QVL_SYSTEMINFO qvl_systeminfo;

// Refreshes everything but the application-key table.
void update_system_info();

// The OEM information and the platform type (up to 98 characters) into a buffer of at least
// 99 characters; the length, 0 when unavailable (the buffer then untouched).
int get_oem_info(WCHAR* buffer);
int get_platform_type(WCHAR* buffer);
// The kernel's processor description; false when the query fails.
bool get_processor_info(PROCESSOR_INFO* info);

// The battery-time ring of four lifetime samples (seconds), back to zeros.
void reset_battery_time();
