// The reader installed on the booted phone with the installation data speaks the focus after a
// key: what it said is read from the speech transcript.
#include <gtest/gtest.h>

#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>

#include <string>

#include "booted_phone.h"
#include "reader_program.h"

namespace {

class ReaderOnThePhone : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    // The speech server finds its synthesiser driver through the driver file of the device data.
    constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
    std::filesystem::create_directories((root_.path() / driver_file).parent_path());
    root_.write_file(driver_file, phone_test::source_file(std::string("data/") + driver_file));
    host::speech_engine::set_timed_silence(1);
    auto log = [this](const std::string& line) { log_.push_back(line); };
    ASSERT_TRUE(phone::start_speech_server(log).ok());
    ASSERT_EQ(phone::start_reader(log), "");
  }
  void TearDown() override {
    phone::stop_reader();
    host::speech_engine::reset_test_mode();
    BootedPhone::TearDown();
  }

  // What the reader said, waiting a bounded number of virtual-clock steps for the first line
  // and for the speech to settle after it.
  static std::string spoken() {
    std::string all;
    for (int step = 0; step < 40; ++step) {
      Sleep(100);
      std::string more;
      for (const host::TranscriptLine& line : host::take_transcript()) more += line.text + "\n";
      if (more.empty() && !all.empty()) break;
      all += more;
    }
    return all;
  }
};

// The speech server says its own line when its unit opens; everything else is the reader's.
std::string readers_lines(const std::string& spoken) {
  std::string lines;
  size_t start = 0;
  for (size_t end; (end = spoken.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = spoken.substr(start, end - start);
    if (line != "Zym Installed") lines += line + "\n";
  }
  return lines;
}

TEST_F(ReaderOnThePhone, AnnouncesTheNewSituationWhenTheContactsListOpens) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\n");
  EXPECT_NE(readers_lines(spoken()), "");
}

// FIXME: the focus of the contacts list is not found yet: the phone ships no detection map with
// rules, so the reader's default map gives only the top windows their areas and the reader says
// "no focus". Enable once the installation carries a default detection map with rules.
TEST_F(ReaderOnThePhone, DISABLED_SpeaksTheFocusedNameAndEachDownTheNextNameOnly) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\n");
  std::string opened = readers_lines(spoken());
  play(player, "key down\n");
  std::string after_down = readers_lines(spoken());
  EXPECT_EQ(opened.find("no focus"), std::string::npos) << opened;
  EXPECT_FALSE(after_down.empty());
  EXPECT_EQ(after_down.find('\n'), after_down.size() - 1) << after_down;  // the next name only
}

}  // namespace
