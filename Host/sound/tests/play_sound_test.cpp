// PlaySoundW logs each request with its name, flags and process, oldest first.
#include <windows.h>
#include <mmsystem.h>

#include <host/sound_log.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class SoundRequests : public ::testing::Test {
 protected:
  void SetUp() override { host::take_sound_log(); }
};

TEST_F(SoundRequests, LogsEachRequestInOrder) {
  EXPECT_TRUE(PlaySoundW(u"\\Windows\\Alarm1.wav", nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_TRUE(PlaySoundW(u"\\Windows\\type.wav", nullptr, SND_FILENAME));

  auto log = host::take_sound_log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].sound, u"\\Windows\\Alarm1.wav");
  EXPECT_EQ(log[0].flags, static_cast<DWORD>(SND_FILENAME | SND_ASYNC));
  EXPECT_EQ(log[0].process_id, GetCurrentProcessId());
  EXPECT_EQ(log[1].sound, u"\\Windows\\type.wav");
  EXPECT_EQ(log[1].flags, static_cast<DWORD>(SND_FILENAME));
  EXPECT_TRUE(host::take_sound_log().empty()) << "taking the log empties it";
}

TEST_F(SoundRequests, StopIsLoggedWithoutAName) {
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
  auto log = host::take_sound_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].sound.empty());
}

TEST_F(SoundRequests, LogKeepsOnlyTheMostRecentRequests) {
  for (size_t i = 0; i < host::sound_log_limit + 3; ++i) {
    std::u16string name = u"s" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    PlaySoundW(name.c_str(), nullptr, static_cast<DWORD>(i));
  }
  auto log = host::take_sound_log();
  ASSERT_EQ(log.size(), host::sound_log_limit);
  EXPECT_EQ(log.front().flags, 3u) << "the three oldest were dropped";
  EXPECT_EQ(log.back().flags, static_cast<DWORD>(host::sound_log_limit + 2));
}

}  // namespace
