// PlaySoundW and MessageBeep: each request is recorded with its name, flags, process and time;
// a synchronous sound takes its playing time on the host's clock, an asynchronous one returns
// at once, and a missing or broken file plays nothing.
#include <windows.h>
#include <mmsystem.h>

#include <host/sound_log.h>
#include <testing/device_root_fixture.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A mono 8-bit wave file at 8000 Hz whose data lasts `ms` milliseconds; a "LIST" chunk
// before the data, as recorders write it.
std::string wave_file(uint32_t ms) {
  auto word32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto word16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  uint32_t data_size = 8 * ms;
  std::string fmt = word16(1) + word16(1) + word32(8000) + word32(8000) + word16(1) + word16(8);
  std::string body = "WAVE" + std::string("fmt ") + word32(16) + fmt + "LIST" + word32(4) + "INFO" +
                     "data" + word32(data_size) + std::string(data_size, '\x80');
  return "RIFF" + word32(static_cast<uint32_t>(body.size())) + body;
}

class SoundRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    root_.write_file("Windows/beep200.wav", wave_file(200));
    root_.write_file("Windows/notes.txt", "not a sound");
    host::take_sound_log();
  }
  void TearDown() override { host::clock::use_virtual(false); }

  host::testing::TemporaryDeviceRoot root_{"play_sound"};
};

TEST_F(SoundRequests, SynchronousSoundReturnsAfterItsPlayingTime) {
  DWORD before = GetTickCount();
  EXPECT_TRUE(PlaySoundW(u"\\Windows\\beep200.wav", nullptr, 0));
  EXPECT_EQ(200u, GetTickCount() - before);

  auto log = host::take_sound_log();
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ(u"\\Windows\\beep200.wav", log[0].sound);
  EXPECT_EQ(0u, log[0].flags);
  EXPECT_EQ(before, log[0].time);
  EXPECT_EQ(200u, log[0].duration_ms);
  EXPECT_EQ(GetCurrentProcessId(), log[0].process_id);
}

TEST_F(SoundRequests, AsynchronousSoundReturnsAtOnceAndBothAreRecordedWithTheirTimes) {
  DWORD start = GetTickCount();
  EXPECT_TRUE(PlaySoundW(u"\\windows\\BEEP200.wav", nullptr, SND_ASYNC | SND_NODEFAULT));
  EXPECT_EQ(start, GetTickCount());
  EXPECT_TRUE(PlaySoundW(u"\\Windows\\beep200.wav", nullptr, SND_FILENAME));

  auto log = host::take_sound_log();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(static_cast<DWORD>(SND_ASYNC | SND_NODEFAULT), log[0].flags);
  EXPECT_EQ(start, log[0].time);
  EXPECT_EQ(200u, log[0].duration_ms);
  EXPECT_EQ(start, log[1].time) << "the second was asked when the first had been handed over";
  EXPECT_TRUE(host::take_sound_log().empty()) << "taking the log empties it";
}

TEST_F(SoundRequests, MissingOrBrokenFilePlaysNothingAndFails) {
  struct Case {
    const char16_t* file;
    DWORD error;
  } cases[] = {{u"\\Windows\\missing.wav", ERROR_FILE_NOT_FOUND}, {u"\\Windows\\notes.txt", ERROR_BAD_FORMAT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file, c.file + std::char_traits<char16_t>::length(c.file)));
    DWORD before = GetTickCount();
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(PlaySoundW(c.file, nullptr, 0));
    EXPECT_EQ(c.error, GetLastError());
    EXPECT_EQ(before, GetTickCount()) << "no playing time passes";
    auto log = host::take_sound_log();
    ASSERT_EQ(1u, log.size()) << "the request is still recorded";
    EXPECT_EQ(0u, log[0].duration_ms);
  }
}

TEST_F(SoundRequests, StopAndBeepAreRecorded) {
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
  EXPECT_TRUE(MessageBeep(MB_OK));
  auto log = host::take_sound_log();
  ASSERT_EQ(2u, log.size());
  EXPECT_TRUE(log[0].sound.empty());
  EXPECT_EQ(host::SoundSource::play_sound, log[0].source);
  EXPECT_EQ(host::SoundSource::message_beep, log[1].source);
  EXPECT_EQ(static_cast<DWORD>(MB_OK), log[1].flags);
}

TEST_F(SoundRequests, LogKeepsOnlyTheMostRecentRequests) {
  for (size_t i = 0; i < host::sound_log_limit + 3; ++i) MessageBeep(static_cast<UINT>(i));
  auto log = host::take_sound_log();
  ASSERT_EQ(host::sound_log_limit, log.size());
  EXPECT_EQ(3u, log.front().flags) << "the three oldest were dropped";
  EXPECT_EQ(static_cast<DWORD>(host::sound_log_limit + 2), log.back().flags);
}

}  // namespace
