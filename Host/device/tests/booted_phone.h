// A phone booted on a fresh device root under the virtual clock, with the installed programs
// and a player for scenario steps; shut down after each test.
#pragma once

#include "../boot.h"
#include "../player.h"
#include "../scenario.h"

#include <host/screenshot.h>
#include <testing/device_root_fixture.h>
#include <testing/build_paths.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace phone_test {

inline std::string source_file(const std::string& relative) {
  std::ifstream file(std::filesystem::path(PHONE_SOURCE_DIR) / relative);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class BootedPhone : public testing::Test {
 protected:
  // `boxes_unseen`: a box the phone raises that no key of the fixture's tests answers (the
  // speech server's, started without a driver) is answered unseen and read from the record.
  explicit BootedPhone(bool boxes_unseen = false) : boxes_unseen_(boxes_unseen) {}

  void SetUp() override {
    host::clock::use_virtual(true);
    root_.write_file("registry.txt", source_file("data/registry.txt"));
    root_.write_file("file_versions.txt", source_file("data/file_versions.txt"));
    ASSERT_EQ("", phone::install_programs(host::testing::built_binaries().string()));
    if (boxes_unseen_) phone::keep_message_boxes_unseen();
    phone::BootResult booted = phone::boot([this](const std::string& line) { log_.push_back(line); });
    ASSERT_TRUE(booted.ok()) << booted.problem;
    std::filesystem::create_directories(shots());
  }
  void TearDown() override {
    phone::shut_down();
    host::clock::use_virtual(false);
  }

  std::filesystem::path shots() const { return root_.path() / "shots"; }

  bool boxes_unseen_;

  // The speech server's description of its synthesiser driver, as the run command's device root
  // holds it (the package installs the driver's library, the device data its description).
  // Without it the server finds no driver and says so in a message box.
  void install_speech_driver_description() {
    constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
    std::filesystem::create_directories((root_.path() / driver_file).parent_path());
    root_.write_file(driver_file, source_file(std::string("data/") + driver_file));
  }

  // The phone's default home screen scheme, which hosts the row of recently used programs.
  void install_home_screen_scheme() {
    root_.write_file("Windows/homescreen.xml", source_file("data/Windows/homescreen.xml"));
  }

  // The phone's web pages (data/Web), which the browser serves as http://<folder>/<page>.
  void install_web_pages() {
    const std::filesystem::path pages = std::filesystem::path(PHONE_SOURCE_DIR) / "data/Web";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pages))
      if (entry.is_regular_file()) {
        std::string relative = std::filesystem::relative(entry.path(), pages).generic_string();
        root_.write_file("Web/" + relative, source_file("data/Web/" + relative));
      }
  }

  phone::Player make_player() {
    return phone::Player(shots().string(), [this](const std::string& line) { log_.push_back(line); });
  }

  // Plays scenario lines; fails the test at the first step that fails.
  void play(phone::Player& player, const std::string& lines) {
    phone::Scenario scenario = phone::parse_scenario(lines);
    ASSERT_EQ("", scenario.error);
    ASSERT_TRUE(player.play(scenario)) << (log_.empty() ? "" : log_.back());
  }

  static host::Screen screen() {
    host::Screen captured;
    EXPECT_TRUE(host::capture_screen(captured));
    return captured;
  }

  host::testing::TemporaryDeviceRoot root_{"phone_demo"};
  std::vector<std::string> log_;
};

}  // namespace phone_test
