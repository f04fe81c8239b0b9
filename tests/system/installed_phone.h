// The phone as the run command installs it, from the state a new user finds it in: the package
// installed through the device's installer, the reader started by the launcher at the restart,
// the run command's views open beside it and the home screen said. A test plays scenario steps
// and gets the reader's lines that followed, once the reader has come to rest. The reader starts
// once in a program: one test a program.
#pragma once

#include "full_installation.h"

#include "platform_events.h"
#include "reader_rest.h"
#include "test_record.h"

#include <algorithm>
#include <string>
#include <vector>

namespace phone_test {

class InstalledPhone : public FullInstallation {
 protected:
  void SetUp() override {
    FullInstallation::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(install_and_wait_for_the_reader());
    phone::take_platform_events();  // the installation's restart, already done
    play_as_the_run(player_);
    views_.open_beside_reader();
    ASSERT_TRUE(views_.situations_shown());
    heard("said 10000");  // the home screen, said as the reader starts
  }

  bool play(const std::string& steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error) << steps;
    return scenario.error.empty() && player_.play(scenario);
  }

  // The reader's lines as they come, a step of the virtual clock at a time, until the reader
  // has come to rest with no line for 100 ms (at most 14 s, a safety limit), or until `until`
  // was said when one is given.
  static std::vector<std::string> lines_said(const std::string& until = "") {
    std::vector<std::string> lines;
    DWORD quiet_ms = 0;
    for (DWORD waited = 0; waited < 14000; waited += rest_step_ms) {
      Sleep(rest_step_ms);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      for (const host::TranscriptLine& line : more) {
        size_t first = line.text.find_first_not_of(' ');
        if (first != std::string::npos && line.text != "Zym Installed") lines.push_back(line.text.substr(first));
      }
      if (!until.empty() && holds(lines, until)) break;
      quiet_ms = more.empty() ? quiet_ms + rest_step_ms : 0;
      if (until.empty() && quiet_ms >= 100 && reader_at_rest()) break;
    }
    return lines;
  }

  // Plays the steps and gives the reader's lines that followed, once it has come to rest (a
  // step may rightly say nothing).
  std::vector<std::string> heard(const std::string& steps) {
    EXPECT_TRUE(play(steps + "\n")) << steps << "\n" << whole_log();
    return lines_said();
  }

  static bool holds(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  phone::Player player_{(root_.path() / "shots").string(), log()};
};

}  // namespace phone_test
