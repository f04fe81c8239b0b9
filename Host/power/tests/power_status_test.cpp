// The power status calls report the simulated device's status, and fail as a device without a
// battery driver does.
#include <windows.h>

#include <host/power_status.h>

#include <gtest/gtest.h>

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

}  // namespace
