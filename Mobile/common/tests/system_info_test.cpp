// The system snapshot: power and battery time, volume, memory and storage, processor and the
// device strings, with the application-key table left alone.
#include <host/power_status.h>
#include <host/system_metrics.h>
#include <host/wave_volume.h>
#include <mmsystem.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "system_info.h"

namespace {

class SystemInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_power_status();
    host::reset_wave_volume();
    reset_battery_time();
  }
  void TearDown() override {
    host::reset_power_status();
    host::reset_wave_volume();
    host::set_oem_info(u"");
  }

  static void set_lifetime(DWORD seconds) {
    SYSTEM_POWER_STATUS_EX2 status = host::power_status();
    status.BatteryLifeTime = seconds;
    host::set_power_status(status);
  }
};

TEST_F(SystemInfo, ApplicationKeysStartAt224AndAreNotRefreshed) {
  qvl_systeminfo.application_keys[3] = 400;
  update_system_info();
  EXPECT_EQ(224u, qvl_systeminfo.application_keys[0]);
  EXPECT_EQ(400u, qvl_systeminfo.application_keys[3]);
  EXPECT_EQ(239u, qvl_systeminfo.application_keys[15]);
  qvl_systeminfo.application_keys[3] = 227;
}

TEST_F(SystemInfo, BatteryTimeIsTheMiddleOfFourSamples) {
  set_lifetime(5400);
  const char16_t* expected[] = {u"0:45", u"0:45", u"0:45", u"1:30"};
  for (const char16_t* text : expected) {
    update_system_info();
    EXPECT_EQ(std::u16string(text), qvl_systeminfo.battery_time_text);
  }
  EXPECT_EQ(1, qvl_systeminfo.battery_hours);
  EXPECT_EQ(30, qvl_systeminfo.battery_minutes);
  EXPECT_EQ(0, qvl_systeminfo.battery_seconds);
  set_lifetime(3725);  // samples 5400, 5400, 5400, 3725: the middle is 4562 s
  update_system_info();
  EXPECT_EQ(std::u16string(u"1:16"), qvl_systeminfo.battery_time_text);
  EXPECT_EQ(2, qvl_systeminfo.battery_seconds);
}

TEST_F(SystemInfo, AnUnknownBatteryTimeIsEmpty) {
  set_lifetime(BATTERY_LIFE_UNKNOWN);
  update_system_info();
  EXPECT_EQ(0, qvl_systeminfo.battery_time_text[0]);
  EXPECT_EQ(0, qvl_systeminfo.battery_hours);
  EXPECT_EQ(0, qvl_systeminfo.battery_minutes);
}

TEST_F(SystemInfo, PowerWordsFollowThePowerStatus) {
  SYSTEM_POWER_STATUS_EX2 status = host::power_status();
  status.ACLineStatus = AC_LINE_ONLINE;
  status.BatteryLifePercent = 64;
  status.BackupBatteryLifePercent = 0xFF;
  status.BackupBatteryFlag = BATTERY_FLAG_LOW;
  host::set_power_status(status);
  update_system_info();
  EXPECT_EQ(1, qvl_systeminfo.ac_line);
  EXPECT_EQ(64, qvl_systeminfo.main_battery_percent);
  EXPECT_EQ(-1, qvl_systeminfo.backup_battery_percent);
  EXPECT_EQ(BATTERY_FLAG_LOW, qvl_systeminfo.backup_battery_flag);

  host::set_power_status_available(false);
  update_system_info();
  EXPECT_EQ(-1, qvl_systeminfo.ac_line);
  EXPECT_EQ(-1, qvl_systeminfo.main_battery_percent);
}

TEST_F(SystemInfo, VolumeIsInPercentPerChannel) {
  waveOutSetVolume(nullptr, 0x80004000);
  update_system_info();
  EXPECT_EQ(25, qvl_systeminfo.volume_left_percent);
  EXPECT_EQ(50, qvl_systeminfo.volume_right_percent);
  host::set_wave_volume_available(false);
  update_system_info();
  EXPECT_EQ(-1, qvl_systeminfo.volume_left_percent);
  EXPECT_EQ(-1, qvl_systeminfo.volume_right_percent);
}

TEST_F(SystemInfo, MemoryAndStorageAreConsistent) {
  update_system_info();
  MEMORYSTATUS memory = {};
  GlobalMemoryStatus(&memory);
  EXPECT_GT(qvl_systeminfo.available_physical_memory, 0u);
  EXPECT_GE(qvl_systeminfo.free_memory_percent, 0);
  EXPECT_LE(qvl_systeminfo.free_memory_percent, 100);
  STORE_INFORMATION store = {};
  ASSERT_TRUE(GetStoreInformation(&store));
  EXPECT_EQ(store.dwStoreSize, qvl_systeminfo.storage_size);
  const unsigned long long used = qvl_systeminfo.storage_size - qvl_systeminfo.free_storage;
  EXPECT_EQ(100 - LONG(used * 100 / qvl_systeminfo.storage_size),
            qvl_systeminfo.free_storage_percent);
  EXPECT_EQ(0, qvl_systeminfo.network_connected);
}

TEST_F(SystemInfo, DeviceStringsAndProcessorComeFromThePlatform) {
  host::set_oem_info(u"Host Phone 2000");
  update_system_info();
  EXPECT_EQ(std::u16string(u"Host Phone 2000"), qvl_systeminfo.oem_info);
  EXPECT_EQ(std::u16string(u"ARM920T"), qvl_systeminfo.processor.szProcessCore);
  WCHAR buffer[100];
  std::memset(buffer, 0xCD, sizeof buffer);
  EXPECT_EQ(15, get_oem_info(buffer));
  EXPECT_EQ(std::u16string(u"Host Phone 2000"), buffer);
}

TEST_F(SystemInfo, WithoutAnOemStringTheFieldIsZeroAndTheBufferUntouched) {
  host::set_oem_info(u"");
  update_system_info();
  for (WCHAR c : qvl_systeminfo.oem_info) EXPECT_EQ(0, c);
  WCHAR buffer[100];
  buffer[0] = u'x';
  EXPECT_EQ(0, get_oem_info(buffer));
  EXPECT_EQ(u'x', buffer[0]);
}

TEST_F(SystemInfo, OemStringsOfUpTo98CharactersAreTaken) {
  host::set_oem_info(std::u16string(120, u'a'));
  WCHAR buffer[100] = {};
  EXPECT_EQ(0, get_oem_info(buffer));  // longer: the platform refuses the buffer
  host::set_oem_info(std::u16string(98, u'a'));
  EXPECT_EQ(98, get_oem_info(buffer));
}

}  // namespace
