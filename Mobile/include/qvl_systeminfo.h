// QVL_SYSTEMINFO: the reader's snapshot of memory, storage, power, volume, processor and
// device strings. The common layer fills it; the message monitor keeps a byte-for-byte copy,
// whose key handling uses the OEM string and the application-key table at its end.
#pragma once

#include <stddef.h>

#include <pkfuncs.h>
#include <windows.h>

struct QVL_SYSTEMINFO {
  LONG ac_line;                 // 1 on, 0 off, -1 unknown
  LONG main_battery_percent;    // -1 unknown
  LONG backup_battery_percent;  // -1 unknown
  LONG reserved_12;
  DWORD available_physical_memory;
  LONG free_memory_percent;
  DWORD storage_size;
  DWORD free_storage;
  LONG free_storage_percent;
  LONG network_connected;  // nothing sets it: reads 0
  LONG volume_left_percent;   // -1 unknown
  LONG volume_right_percent;  // -1 unknown
  LONG backup_battery_flag;
  WCHAR battery_time_text[8];  // "%d:%0.2d" hours and minutes; empty when unknown
  LONG battery_minutes;
  LONG battery_hours;
  LONG battery_seconds;
  PROCESSOR_INFO processor;  // zeros when the query fails
  WCHAR oem_info[100];       // zeros when unavailable
  WCHAR platform_type[100];  // zeros when unavailable
  DWORD application_keys[16];
};
static_assert(sizeof(QVL_SYSTEMINFO) == 1120, "shared with the message monitor");
static_assert(offsetof(QVL_SYSTEMINFO, volume_left_percent) == 40, "layout");
static_assert(offsetof(QVL_SYSTEMINFO, battery_time_text) == 52, "layout");
static_assert(offsetof(QVL_SYSTEMINFO, battery_minutes) == 68, "layout");
static_assert(offsetof(QVL_SYSTEMINFO, processor) == 80, "layout");
static_assert(offsetof(QVL_SYSTEMINFO, oem_info) == 656, "layout");
static_assert(offsetof(QVL_SYSTEMINFO, platform_type) == 856, "layout");
static_assert(offsetof(QVL_SYSTEMINFO, application_keys) == 1056, "layout");
