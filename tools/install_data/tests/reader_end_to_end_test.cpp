// The reader installed on the booted phone with the installation data speaks the focus after a
// key: what it said is read from the speech transcript.
#include <gtest/gtest.h>

#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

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

// What the reader said, a line each without the spaces before it. The speech server says its
// own line when its unit opens; every other line is the reader's.
std::vector<std::string> readers_lines(const std::string& spoken) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = spoken.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = spoken.substr(start, end - start);
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line != "Zym Installed") lines.push_back(line.substr(first));
  }
  return lines;
}

bool holds(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The library cannot be started twice in one program, so the reader starts once here and the
// whole road runs in one test: opening the contacts list speaks its highlighted name (the
// delivered default map finds the list box, its texts and the highlight), and each Down speaks
// the next name and nothing else. The reader key enters the key mode and says so; there 1 says
// the focus again and 3 the time; back leaves the mode, so Down moves in the list again. In the
// message editor the focus is the draft's field, whose caret waits at the end of the draft: after
// the application's name the reader says the caret's line.
TEST_F(ReaderOnThePhone, SpeaksTheFocusedNameEachDownTheKeyModesCommandsAndTheEditorsCaret) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\n");
  std::vector<std::string> opened = readers_lines(spoken());
  EXPECT_TRUE(holds(opened, "Anna Berger")) << testing::PrintToString(opened);
  EXPECT_FALSE(holds(opened, "no focus")) << testing::PrintToString(opened);
  for (const char* next : {"Ben Carter", "Clara Dunn"}) {
    play(player, "key down\n");
    EXPECT_EQ(readers_lines(spoken()), std::vector<std::string>{next});
  }
  auto after = [&](const char* key) {
    play(player, std::string("key ") + key + "\n");
    return readers_lines(spoken());
  };
  EXPECT_EQ(after("home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("1"), std::vector<std::string>{"Clara Dunn"});
  std::vector<std::string> time = after("3");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_TRUE(std::regex_match(time[0], std::regex("[0-9]{1,2} [0-9]{2} (AM|PM)"))) << time[0];
  EXPECT_EQ(after("back"), std::vector<std::string>{});
  EXPECT_EQ(after("down"), std::vector<std::string>{"David Ellis"});
  // The message editor: the recipient's field holds "Anna Berger"; the draft's field below it has
  // the focus, its caret after "Bring the map.", the draft's last line.
  play(player, "start \\Program Files\\Messages\\messages.exe\n");
  std::vector<std::string> editor = readers_lines(spoken());
  ASSERT_FALSE(editor.empty());
  EXPECT_EQ(editor.front(), "New message");
  EXPECT_TRUE(holds(editor, "Bring the map.")) << testing::PrintToString(editor);
  EXPECT_FALSE(holds(editor, "blank")) << "the caret's line is not empty: " << testing::PrintToString(editor);
  EXPECT_FALSE(holds(editor, "no focus")) << testing::PrintToString(editor);
}

}  // namespace
