// What a start-up message says of a file it names, and a message that nothing can say.
#include "startup_speech.h"

#include <host/sound_log.h>

#include <gtest/gtest.h>

#include <string>

namespace {

void write_device_file(const WCHAR* path, const char* text) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  CloseHandle(file);
}

TEST(StartupSpeech, AFileIsNamedMissingUnreadableOrDamaged) {
  CreateDirectoryW(u"\\faults", nullptr);
  CreateDirectoryW(u"\\faults\\folder.ini", nullptr);
  write_device_file(u"\\faults\\there.ini", "[cut");
  write_device_file(u"\\faults\\empty.ini", "");
  struct Case {
    const WCHAR* path;
    std::u16string fault;
  };
  const Case cases[] = {
      {u"\\faults\\gone.ini", u"missing"},
      {u"\\no such folder\\gone.ini", u"missing"},
      {u"\"\\faults\\there.ini", u"missing"},  // not a name of any file
      {u"\\faults\\folder.ini", u"unreadable"},
      {u"\\faults\\there.ini", u"damaged"},
      {u"\\faults\\empty.ini", u"damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::u16string(c.path).size()));
    EXPECT_EQ(std::u16string(file_fault(c.path)), c.fault);
  }
}

// The test's phone has no speech server installed: the message is not said, the error sound plays.
TEST(StartupSpeech, WhatNothingCanSayIsTheErrorSound) {
  host::take_sound_log();
  EXPECT_FALSE(say_startup_problem(u"The screen reader cannot start: \\Windows\\StartupSayro.ini is missing."));
  std::vector<host::SoundLogEntry> sounds = host::take_sound_log();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].source, host::SoundSource::message_beep);
  EXPECT_EQ(sounds[0].flags, static_cast<DWORD>(MB_ICONHAND));
}

}  // namespace
