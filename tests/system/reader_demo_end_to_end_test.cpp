// The demonstration scenario of the run command, played on the booted phone with speech that
// takes as long as the phone's synthesiser needs, so that a step that comes too soon cuts the
// announcement before it as it does on the phone.
#include <host/speech_engine_test_mode.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

// About the pace of the phone's synthesiser: "Contacts" takes most of a second.
constexpr int speech_ms_per_character = 80;

// True when `wanted` occurs in `lines` in this order, other lines allowed between.
bool in_order(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& text : wanted) {
    at = std::find(at, lines.end(), text);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

// Every line, for a failure's message (gtest's printer stops after 32).
std::string all_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\"" + line + "\" ";
  return text;
}

// The phone with its default home screen scheme, whose row of recent programs the demonstration
// ends on, and its web pages.
class DemoOnThePhone : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    install_home_screen_scheme();
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    install_web_pages();
  }
};

// A new announcement stops the speech of the one before it, so the demonstration leaves each
// step time to be said whole: the agenda's title, each appointment as it is highlighted (time
// and subject), and the home screen's title after Back; the contacts list's title, its first
// name and the next after Down; the web page's title and first element; and on the home screen's row of recent programs the newest
// (the browser) and, after Right, the next (the contacts list).
TEST_F(DemoOnThePhone, TheDemonstrationSaysTheAgendaTheContactsTheWebPageAndTheHomeRow) {
  host::speech_engine::set_timed_silence(speech_ms_per_character);
  play(*player_, phone_test::source_file("Host/device/scenarios/demo.txt"));
  std::vector<std::string> lines = readers_lines(spoken());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Agenda");
  EXPECT_TRUE(in_order(lines, {"Agenda", "09:00 Team meeting", "12:30 Lunch with Ben", "15:00 Dentist", "Home", "Contacts", "Anna Berger", "Ben Carter", "Home",
                               "Browser", "Town News", "Rain is expected this afternoon.", "Home", "browser", "contacts"}))
      << all_of(lines);
  EXPECT_EQ(lines.back(), "contacts") << "Right on the home row says the next program";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Agenda"), 1) << all_of(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "no focus"), 0) << all_of(lines);

  // The reader ends without a fault: no exception report in the device root.
  phone::stop_reader();
  for (const auto& entry : std::filesystem::directory_iterator(root_.path()))
    EXPECT_NE(entry.path().filename().string().rfind("exception_", 0), 0u) << entry.path();
}

}  // namespace
