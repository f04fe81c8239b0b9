// The device's power status: one record behind a lock, read by the status calls.
#include "kernel/internal/call_trace.h"
#include <host/power_status.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace host {
namespace {

SYSTEM_POWER_STATUS_EX2 initial_status() {
  SYSTEM_POWER_STATUS_EX2 status{};
  status.ACLineStatus = AC_LINE_OFFLINE;
  status.BatteryFlag = BATTERY_FLAG_HIGH;
  status.BatteryLifePercent = 100;
  status.BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status.BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  status.BackupBatteryFlag = BATTERY_FLAG_HIGH;
  status.BackupBatteryLifePercent = 100;
  status.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  status.BatteryVoltage = 3900;
  status.BatteryTemperature = 250;
  status.BatteryChemistry = BATTERY_CHEMISTRY_LION;
  return status;
}

struct PowerState {
  std::mutex lock;
  SYSTEM_POWER_STATUS_EX2 status = initial_status();
  bool available = true;
};

PowerState& state() {
  static auto* power = new PowerState;
  return *power;
}

// The current status, or false with the last error set when the device gives none.
bool read_status(SYSTEM_POWER_STATUS_EX2& out) {
  PowerState& power = state();
  std::lock_guard hold(power.lock);
  if (!power.available) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  out = power.status;
  return true;
}

}  // namespace

void set_power_status(const SYSTEM_POWER_STATUS_EX2& status) {
  std::lock_guard hold(state().lock);
  state().status = status;
}

SYSTEM_POWER_STATUS_EX2 power_status() {
  std::lock_guard hold(state().lock);
  return state().status;
}

void set_ac_line_status(BYTE line_status) {
  std::lock_guard hold(state().lock);
  state().status.ACLineStatus = line_status;
}

void set_power_status_available(bool available) {
  std::lock_guard hold(state().lock);
  state().available = available;
}

void reset_power_status() {
  std::lock_guard hold(state().lock);
  state().status = initial_status();
  state().available = true;
}

}  // namespace host

extern "C" {

BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL) {
  host::trace_call("GetSystemPowerStatusEx");
  if (pstatus == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SYSTEM_POWER_STATUS_EX2 status;
  if (!host::read_status(status)) return FALSE;
  // The first structure is the start of the second.
  std::memcpy(pstatus, &status, sizeof(*pstatus));
  return TRUE;
}

DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2, DWORD dwLen,
                                     BOOL) {
  host::trace_call("GetSystemPowerStatusEx2");
  if (pSystemPowerStatusEx2 == nullptr || dwLen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SYSTEM_POWER_STATUS_EX2 status;
  if (!host::read_status(status)) return 0;
  DWORD written = std::min<DWORD>(dwLen, sizeof(status));
  std::memcpy(pSystemPowerStatusEx2, &status, written);
  return written;
}

}  // extern "C"
