// The power cue plays the battery or charger sound from the Windows folder when a reading finds
// the charger state changed, and nothing otherwise.
#include <host/power_status.h>
#include <host/sound_log.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "power_cue.h"

namespace {

class PowerCueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_power_status();
    host::take_sound_log();
  }
  void TearDown() override { host::reset_power_status(); }

  // The sounds played since the last call.
  std::vector<std::u16string> played() {
    std::vector<std::u16string> sounds;
    for (const host::SoundLogEntry& entry : host::take_sound_log()) {
      EXPECT_EQ(entry.flags, static_cast<DWORD>(SND_ASYNC | SND_FILENAME));
      sounds.push_back(entry.sound);
    }
    return sounds;
  }

  PowerCue cue;
};

using Sounds = std::vector<std::u16string>;

struct ChangeCase {
  BYTE remembered;
  BYTE now;
  Sounds expected;
};

TEST_F(PowerCueTest, ChangeOfTheChargerStatePlaysItsSound) {
  const ChangeCase cases[] = {
      {AC_LINE_ONLINE, AC_LINE_OFFLINE, {u"\\Windows\\type.wav"}},
      {AC_LINE_OFFLINE, AC_LINE_ONLINE, {u"\\Windows\\Alarm1.wav"}},
      {AC_LINE_BACKUP_POWER, AC_LINE_ONLINE, {u"\\Windows\\Alarm1.wav"}},
      {AC_LINE_UNKNOWN, AC_LINE_OFFLINE, {u"\\Windows\\type.wav"}},
      {AC_LINE_ONLINE, AC_LINE_ONLINE, {}},
      {AC_LINE_OFFLINE, AC_LINE_OFFLINE, {}},
      {AC_LINE_ONLINE, AC_LINE_BACKUP_POWER, {}},
      {AC_LINE_OFFLINE, AC_LINE_UNKNOWN, {}},
  };
  for (const ChangeCase& row : cases) {
    SCOPED_TRACE(testing::Message() << int{row.remembered} << " -> " << int{row.now});
    PowerCue fresh;
    host::set_ac_line_status(row.remembered);
    fresh.remember_current();
    EXPECT_EQ(played(), Sounds{}) << "remembering plays nothing";
    host::set_ac_line_status(row.now);
    fresh.play_if_changed();
    EXPECT_EQ(played(), row.expected);
    fresh.play_if_changed();
    EXPECT_EQ(played(), Sounds{}) << "a change is heard once";
  }
}

TEST_F(PowerCueTest, FirstReadingOnlyRemembers) {
  host::set_ac_line_status(AC_LINE_ONLINE);
  cue.play_if_changed();
  EXPECT_EQ(played(), Sounds{});
  host::set_ac_line_status(AC_LINE_OFFLINE);
  cue.play_if_changed();
  EXPECT_EQ(played(), Sounds{u"\\Windows\\type.wav"});
}

TEST_F(PowerCueTest, FailedReadingKeepsWhatWasRemembered) {
  host::set_ac_line_status(AC_LINE_OFFLINE);
  cue.remember_current();
  host::set_power_status_available(false);
  host::set_ac_line_status(AC_LINE_ONLINE);
  cue.play_if_changed();
  EXPECT_EQ(played(), Sounds{});
  host::set_power_status_available(true);
  cue.play_if_changed();
  EXPECT_EQ(played(), Sounds{u"\\Windows\\Alarm1.wav"});
}

TEST_F(PowerCueTest, SoundsComeFromTheDevicesWindowsFolder) {
  cue.set_windows_folder(u"\\Flash\\Win");
  host::set_ac_line_status(AC_LINE_OFFLINE);
  cue.remember_current();
  host::set_ac_line_status(AC_LINE_ONLINE);
  cue.play_if_changed();
  EXPECT_EQ(played(), Sounds{u"\\Flash\\Win\\Alarm1.wav"});
}

}  // namespace
