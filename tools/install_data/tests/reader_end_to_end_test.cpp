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
    host::speech_engine::record_calls(true);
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

TEST_F(ReaderOnThePhone, SpeaksTheContactsListsFocusAndTheNextNameAfterDown) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\n");
  std::string opened = spoken();
  play(player, "key down\n");
  std::string after_down = spoken();
  for (const std::string& call : host::speech_engine::take_calls()) std::printf("call: %s\n", call.c_str());
  for (const std::string& line : log_) std::printf("log: %s\n", line.c_str());
  std::printf("opened:\n%s\nafter down:\n%s\n", opened.c_str(), after_down.c_str());
  EXPECT_FALSE(after_down.empty());
}

}  // namespace
