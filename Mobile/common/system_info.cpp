// The system snapshot from the platform's memory, storage, power, volume, processor and
// system-parameter queries.
#include "system_info.h"

#include <mmsystem.h>
#include <stdio.h>
#include <string.h>

namespace {

const int kTextCharacters = 99;  // 98 characters and the terminator
const int kLifetimeSamples = 4;

QVL_SYSTEMINFO initial_system_info() {
  QVL_SYSTEMINFO info = {};
  for (int i = 0; i < 16; ++i) info.application_keys[i] = 224 + i;
  return info;
}

DWORD lifetime_samples[kLifetimeSamples];
int next_sample;

int system_text(UINT action, WCHAR* buffer) {
  WCHAR text[kTextCharacters] = {};
  if (!SystemParametersInfoW(action, kTextCharacters, text, 0) || text[0] == 0) return 0;
  text[kTextCharacters - 1] = 0;
  wcscpy(buffer, text);
  return int(wcslen(text));
}

LONG percent_or_unknown(BYTE percent) { return percent > 100 ? -1 : percent; }

// The middle of the smallest and largest of the samples, after adding `lifetime`.
DWORD smoothed_lifetime(DWORD lifetime) {
  lifetime_samples[next_sample] = lifetime;
  next_sample = (next_sample + 1) % kLifetimeSamples;
  DWORD low = lifetime_samples[0], high = lifetime_samples[0];
  for (DWORD sample : lifetime_samples) {
    if (sample < low) low = sample;
    if (sample > high) high = sample;
  }
  return low + (high - low) / 2;
}

void update_battery_time(DWORD lifetime) {
  QVL_SYSTEMINFO& info = qvl_systeminfo;
  if (lifetime == BATTERY_LIFE_UNKNOWN) {
    info.battery_time_text[0] = 0;
    info.battery_minutes = info.battery_hours = info.battery_seconds = 0;
    return;
  }
  DWORD seconds = smoothed_lifetime(lifetime);
  info.battery_hours = LONG(seconds / 3600);
  info.battery_minutes = LONG(seconds % 3600 / 60);
  info.battery_seconds = LONG(seconds % 60);
  char text[16];
  snprintf(text, sizeof text, "%d:%.2d", int(info.battery_hours), int(info.battery_minutes));
  int i = 0;
  for (; text[i] != 0 && i < 7; ++i) info.battery_time_text[i] = WCHAR(text[i]);
  info.battery_time_text[i] = 0;
}

void update_power() {
  QVL_SYSTEMINFO& info = qvl_systeminfo;
  SYSTEM_POWER_STATUS_EX2 status = {};
  if (GetSystemPowerStatusEx2(&status, sizeof status, TRUE) == 0) {
    info.ac_line = info.main_battery_percent = info.backup_battery_percent = -1;
    update_battery_time(BATTERY_LIFE_UNKNOWN);
    return;
  }
  info.ac_line = status.ACLineStatus == AC_LINE_ONLINE    ? 1
                 : status.ACLineStatus == AC_LINE_OFFLINE ? 0
                                                          : -1;
  info.main_battery_percent = percent_or_unknown(status.BatteryLifePercent);
  info.backup_battery_percent = percent_or_unknown(status.BackupBatteryLifePercent);
  info.backup_battery_flag = status.BackupBatteryFlag;
  update_battery_time(status.BatteryLifeTime);
}

void update_memory_and_storage() {
  QVL_SYSTEMINFO& info = qvl_systeminfo;
  MEMORYSTATUS memory = {};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  info.available_physical_memory = memory.dwAvailPhys;
  info.free_memory_percent = 100 - LONG(memory.dwMemoryLoad);
  STORE_INFORMATION store = {};
  if (GetStoreInformation(&store) && store.dwStoreSize != 0) {
    info.storage_size = store.dwStoreSize;
    info.free_storage = store.dwFreeSize;
    const unsigned long long used = store.dwStoreSize - store.dwFreeSize;
    info.free_storage_percent = 100 - LONG(used * 100 / store.dwStoreSize);
  }
}

void update_volume() {
  QVL_SYSTEMINFO& info = qvl_systeminfo;
  DWORD volume = 0;
  if (waveOutGetVolume(nullptr, &volume) != MMSYSERR_NOERROR) {
    info.volume_left_percent = info.volume_right_percent = -1;
    return;
  }
  info.volume_left_percent = LONG((LOWORD(volume) * 100 + 32768) / 65535);
  info.volume_right_percent = LONG((HIWORD(volume) * 100 + 32768) / 65535);
}

}  // namespace

QVL_SYSTEMINFO qvl_systeminfo = initial_system_info();

void reset_battery_time() {
  memset(lifetime_samples, 0, sizeof lifetime_samples);
  next_sample = 0;
}

int get_oem_info(WCHAR* buffer) { return system_text(SPI_GETOEMINFO, buffer); }

int get_platform_type(WCHAR* buffer) { return system_text(SPI_GETPLATFORMTYPE, buffer); }

bool get_processor_info(PROCESSOR_INFO* info) {
  DWORD returned = 0;
  return KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, info, sizeof *info,
                         &returned) != FALSE;
}

void update_system_info() {
  update_memory_and_storage();
  update_power();
  update_volume();
  QVL_SYSTEMINFO& info = qvl_systeminfo;
  if (!get_processor_info(&info.processor)) memset(&info.processor, 0, sizeof info.processor);
  memset(info.oem_info, 0, sizeof info.oem_info);
  get_oem_info(info.oem_info);
  memset(info.platform_type, 0, sizeof info.platform_type);
  get_platform_type(info.platform_type);
}
