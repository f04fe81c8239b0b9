// The device's wave volume: set and read back per channel, refused without a volume control.
#include <host/wave_volume.h>
#include <mmsystem.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

class WaveVolume : public ::testing::Test {
 protected:
  void TearDown() override { host::reset_wave_volume(); }
};

TEST_F(WaveVolume, StartsFullAndKeepsWhatWasSet) {
  DWORD volume = 0;
  ASSERT_EQ(MMRESULT(MMSYSERR_NOERROR), waveOutGetVolume(nullptr, &volume));
  EXPECT_EQ(0xFFFFFFFFu, volume);
  ASSERT_EQ(MMRESULT(MMSYSERR_NOERROR), waveOutSetVolume(nullptr, 0x80004000));
  ASSERT_EQ(MMRESULT(MMSYSERR_NOERROR), waveOutGetVolume(nullptr, &volume));
  EXPECT_EQ(0x80004000u, volume);
}

TEST_F(WaveVolume, FailsWithoutAVolumeControlOrWithBadArguments) {
  DWORD volume = 0x1234;
  EXPECT_EQ(MMRESULT(MMSYSERR_INVALPARAM), waveOutGetVolume(nullptr, nullptr));
  EXPECT_EQ(MMRESULT(MMSYSERR_INVALHANDLE), waveOutGetVolume(HWAVEOUT(0x10), &volume));
  host::set_wave_volume_available(false);
  EXPECT_EQ(MMRESULT(MMSYSERR_NOTSUPPORTED), waveOutGetVolume(nullptr, &volume));
  EXPECT_EQ(0x1234u, volume);
}

}  // namespace
