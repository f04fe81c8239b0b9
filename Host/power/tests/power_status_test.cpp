// The power status calls report the simulated device's status, and fail as a device without a
// battery driver does.
#include <windows.h>

#include <host/power_status.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

constexpr DWORD sentinel_error = 0xDEADBEEF;

class PowerStatus : public ::testing::Test {
 protected:
  void TearDown() override { host::reset_power_status(); }
};

TEST_F(PowerStatus, ReportsWhatTheDeviceWasGiven) {
  SYSTEM_POWER_STATUS_EX2 given = host::power_status();
  given.ACLineStatus = AC_LINE_ONLINE;
  given.BatteryFlag = BATTERY_FLAG_CHARGING | BATTERY_FLAG_LOW;
  given.BatteryLifePercent = 17;
  given.BatteryLifeTime = 5400;
  given.BackupBatteryLifePercent = 80;
  given.BatteryChemistry = BATTERY_CHEMISTRY_LIPOLY;
  host::set_power_status(given);

  SYSTEM_POWER_STATUS_EX status;
  std::memset(&status, 0xA5, sizeof(status));
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
  EXPECT_EQ(status.BatteryFlag, BATTERY_FLAG_CHARGING | BATTERY_FLAG_LOW);
  EXPECT_EQ(status.BatteryLifePercent, 17);
  EXPECT_EQ(status.BatteryLifeTime, 5400u);
  EXPECT_EQ(status.BackupBatteryLifePercent, 80);

  SYSTEM_POWER_STATUS_EX2 status2;
  std::memset(&status2, 0xA5, sizeof(status2));
  EXPECT_EQ(GetSystemPowerStatusEx2(&status2, sizeof(status2), FALSE), sizeof(status2));
  EXPECT_EQ(std::memcmp(&status2, &given, sizeof(given)), 0);
}

TEST_F(PowerStatus, StartsAsAFullBatteryOffTheCharger) {
  SYSTEM_POWER_STATUS_EX status{};
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, FALSE));
  EXPECT_EQ(status.ACLineStatus, AC_LINE_OFFLINE);
  EXPECT_EQ(status.BatteryLifePercent, 100);
}

TEST_F(PowerStatus, ChargerStateFollowsPluggingInAndOut) {
  SYSTEM_POWER_STATUS_EX status{};
  host::set_ac_line_status(AC_LINE_ONLINE);
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
  host::set_ac_line_status(AC_LINE_OFFLINE);
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.ACLineStatus, AC_LINE_OFFLINE);
}

TEST_F(PowerStatus, ShortBufferGetsTheStartOfTheStatus) {
  host::set_ac_line_status(AC_LINE_BACKUP_POWER);
  BYTE buffer[8];
  std::memset(buffer, 0xA5, sizeof(buffer));
  EXPECT_EQ(GetSystemPowerStatusEx2(reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(buffer), 4, TRUE),
            4u);
  EXPECT_EQ(buffer[0], AC_LINE_BACKUP_POWER);
  EXPECT_EQ(buffer[4], 0xA5) << "nothing written past the given length";
}

TEST_F(PowerStatus, MissingBufferIsAnInvalidParameter) {
  SetLastError(sentinel_error);
  EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  SYSTEM_POWER_STATUS_EX2 status{};
  SetLastError(sentinel_error);
  EXPECT_EQ(GetSystemPowerStatusEx2(&status, 0, TRUE), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PowerStatus, DeviceWithoutStatusFailsBothCalls) {
  host::set_power_status_available(false);
  SYSTEM_POWER_STATUS_EX status{};
  SetLastError(sentinel_error);
  EXPECT_FALSE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

  SYSTEM_POWER_STATUS_EX2 status2{};
  SetLastError(sentinel_error);
  EXPECT_EQ(GetSystemPowerStatusEx2(&status2, sizeof(status2), TRUE), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

// Two whole statuses that differ in every reported word.
SYSTEM_POWER_STATUS_EX2 status_of(BYTE line, BYTE percent, DWORD seconds) {
  SYSTEM_POWER_STATUS_EX2 status = host::power_status();
  status.ACLineStatus = line;
  status.BatteryLifePercent = percent;
  status.BatteryLifeTime = seconds;
  status.BatteryFullLifeTime = seconds * 2;
  status.BackupBatteryLifePercent = percent;
  status.BackupBatteryLifeTime = seconds + 1;
  status.BackupBatteryFullLifeTime = seconds + 2;
  return status;
}

struct Changer {
  SYSTEM_POWER_STATUS_EX2 first, second;
  std::atomic<bool> stop{false};
};

DWORD WINAPI change_back_and_forth(LPVOID parameter) {
  auto* changer = static_cast<Changer*>(parameter);
  for (int i = 0; !changer->stop; ++i) host::set_power_status(i % 2 ? changer->second : changer->first);
  return 0;
}

TEST_F(PowerStatus, ReadsWhileTheStatusChangesGetOneWholeStatus) {
  Changer changer{status_of(AC_LINE_OFFLINE, 20, 1000), status_of(AC_LINE_ONLINE, 90, 7000)};
  host::set_power_status(changer.first);
  HANDLE thread = CreateThread(nullptr, 0, change_back_and_forth, &changer, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  int seen_first = 0, seen_second = 0, mixed = 0;
  while (seen_first + seen_second + mixed < 20000) {
    SYSTEM_POWER_STATUS_EX status;
    ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
    if (std::memcmp(&status, &changer.first, sizeof(status)) == 0) ++seen_first;
    else if (std::memcmp(&status, &changer.second, sizeof(status)) == 0) ++seen_second;
    else ++mixed;
  }
  changer.stop = true;
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(mixed, 0) << "reads that mixed two statuses";
  EXPECT_GT(seen_first + seen_second, 0);
}

}  // namespace
