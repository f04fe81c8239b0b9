// The device's power status: one record that writers change under a lock and the status calls
// read without one.
#include "kernel/internal/call_trace.h"
#include <host/power_status.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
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

// The status is kept as words, so that the status calls, which a model polls every few
// milliseconds, copy it without a lock: a version count, odd while a writer changes the words,
// sends a reader back to copy again.
constexpr size_t status_words = (sizeof(SYSTEM_POWER_STATUS_EX2) + 3) / 4;

struct PowerState {
  std::mutex writing;  // writers only
  std::atomic<uint32_t> version{0};
  std::atomic<uint32_t> words[status_words];
  std::atomic<bool> available{true};

  PowerState() { store(initial_status(), true); }

  // `writing` held.
  void store(const SYSTEM_POWER_STATUS_EX2& status, bool is_available) {
    uint32_t copy[status_words] = {};
    std::memcpy(copy, &status, sizeof(status));
    uint32_t next = version.load(std::memory_order_relaxed) + 1;
    version.store(next, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (size_t i = 0; i < status_words; ++i) words[i].store(copy[i], std::memory_order_relaxed);
    available.store(is_available, std::memory_order_relaxed);
    version.store(next + 1, std::memory_order_release);
  }

  // The first `size` bytes of the status; false when the device gives none.
  bool load(void* out, size_t size) const {
    uint32_t copy[status_words];
    size_t count = (size + 3) / 4;
    bool is_available;
    for (;;) {
      uint32_t before = version.load(std::memory_order_acquire);
      if (before % 2 != 0) continue;  // a writer is between its two steps
      for (size_t i = 0; i < count; ++i) copy[i] = words[i].load(std::memory_order_relaxed);
      is_available = available.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (version.load(std::memory_order_relaxed) == before) break;
    }
    if (is_available) std::memcpy(out, copy, size);
    return is_available;
  }

  SYSTEM_POWER_STATUS_EX2 status() const {
    SYSTEM_POWER_STATUS_EX2 status;
    uint32_t copy[status_words];
    for (size_t i = 0; i < status_words; ++i) copy[i] = words[i].load(std::memory_order_relaxed);
    std::memcpy(&status, copy, sizeof(status));
    return status;
  }
};

PowerState& state() {
  static auto* power = new PowerState;
  return *power;
}

// The first `size` bytes of the current status, or false with the last error set when the
// device gives none.
bool read_status(void* out, size_t size) {
  if (state().load(out, size)) return true;
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

}  // namespace

void set_power_status(const SYSTEM_POWER_STATUS_EX2& status) {
  PowerState& power = state();
  std::lock_guard hold(power.writing);
  power.store(status, power.available.load(std::memory_order_relaxed));
}

SYSTEM_POWER_STATUS_EX2 power_status() {
  PowerState& power = state();
  std::lock_guard hold(power.writing);
  return power.status();
}

void set_ac_line_status(BYTE line_status) {
  PowerState& power = state();
  std::lock_guard hold(power.writing);
  SYSTEM_POWER_STATUS_EX2 status = power.status();
  status.ACLineStatus = line_status;
  power.store(status, power.available.load(std::memory_order_relaxed));
}

void set_power_status_available(bool available) {
  PowerState& power = state();
  std::lock_guard hold(power.writing);
  power.store(power.status(), available);
}

void reset_power_status() {
  PowerState& power = state();
  std::lock_guard hold(power.writing);
  power.store(initial_status(), true);
}

}  // namespace host

extern "C" {

BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL) {
  host::trace_call("GetSystemPowerStatusEx");
  if (pstatus == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The first structure is the start of the second.
  return host::read_status(pstatus, sizeof(*pstatus)) ? TRUE : FALSE;
}

DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2, DWORD dwLen,
                                     BOOL) {
  host::trace_call("GetSystemPowerStatusEx2");
  if (pSystemPowerStatusEx2 == nullptr || dwLen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD written = std::min<DWORD>(dwLen, sizeof(SYSTEM_POWER_STATUS_EX2));
  return host::read_status(pSystemPowerStatusEx2, written) ? written : 0;
}

}  // extern "C"
