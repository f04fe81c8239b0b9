// A fresh simulated phone on which the system is installed as the user's would be, and as the
// run command installs it: the device root is a copy of data/ (the home screen's scheme, which
// hosts the plug-in of recently used programs, the registry, the voices' files, the web pages),
// and the device's installer installs the package around its setup library SetupJoint.dll,
// which registers the launcher, the agent and the interceptor's table and restarts the phone;
// at the restart the start-up list starts the launcher StartupSayro.exe, which starts the
// reader. The run command's views of the reader are at hand (closed until a test opens them or
// a boot played as the run plays it starts a reader).
#pragma once

#include "booted_phone.h"

#include "device_image.h"
#include "installer.h"
#include "reader_program.h"
#include "restart.h"
#include "run_views.h"
#include "startup_list.h"

#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace phone_test {

constexpr char16_t autostart_key[] = u"Software\\Quorvel\\AutoStart";

// Opens the contacts list and the agenda through the shell and goes back to the home screen, so
// that the home screen's row of recently used programs holds both.
constexpr char use_contacts_and_agenda[] =
    "start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n"
    "start \\Program Files\\Agenda\\agenda.exe\nsaid 10000\n"
    "key back\nsaid 10000\nkey back\nsaid 10000\n";

// The lines of a run's log that name a fault: a program's exception report plays the exception
// sound; a boot or restart that did not come, a boot that started no reader, views that could
// not read the reader's libraries.
inline std::string fault_lines(const std::vector<std::string>& log) {
  constexpr const char* signs[] = {"exception", "did not", "started no reader", "no situations", "no off-screen model"};
  std::string faults;
  for (const std::string& line : log)
    if (std::any_of(std::begin(signs), std::end(signs),
                    [&](const char* sign) { return line.find(sign) != std::string::npos; }))
      faults += line + "\n";
  return faults;
}

class FullInstallation : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    std::filesystem::path data = std::filesystem::path(PHONE_SOURCE_DIR) / "data";
    ASSERT_EQ("", phone::make_device_root(data.string(), root_.path().string())) << "the run command's device root";
    host::speech_engine::set_timed_silence(1);
    std::string built = host::testing::built_binaries().string();
    ASSERT_EQ("", phone::install_phone_programs(built)) << "the phone's own programs, without the system";
    ASSERT_EQ("", phone::read_package(built + "/package", built, package_));
    phone::BootResult booted = phone::boot(log(), source_file("data/registry.txt"));
    ASSERT_TRUE(booted.ok()) << booted.problem;
    phone::allow_restarts(log());
    host::take_transcript();
  }
  void TearDown() override {
    phone::disallow_restarts();
    views_.close();
    phone::stop_reader();
    phone::shut_down();
    host::speech_engine::reset_test_mode();
    host::clock::use_virtual(false);
  }

  // Installs the package, waits for the restart it asks for and for the reader that the
  // start-up list's launcher starts; fails the test when a step does not come.
  void install_and_wait_for_the_reader() {
    ASSERT_EQ("SetupJoint.dll", package_.setup_library);
    ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log()));
    ASSERT_TRUE(phone::wait_for_requested_restarts(60000)) << "the setup library restarts the phone";
    ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << "the reader's window after the restart";
  }

  // The player plays as the run command does: with the package, the views closed before an
  // uninstall and as a restart begins, opened again after the boot, and what they show written
  // to the log after each step.
  void play_as_the_run(phone::Player& player) {
    player.set_package(package_);
    player.set_before_step([this](const phone::Step& step) { views_.before_step(step); });
    player.set_after_step([this](const phone::Step& step) {
      views_.after_step(step);
      views_.log_what_is_shown();
    });
  }

  std::vector<std::string> log_lines() {
    std::lock_guard hold(log_lock_);
    return log_;
  }
  // The player's failing steps first ("line 12: the reader said nothing within 10000 ms"), then
  // the whole log: an output cut short for its length still shows why a scenario stopped.
  std::string whole_log() {
    std::string failing, text;
    for (const std::string& line : log_lines()) {
      if (names_a_failing_step(line)) failing += line + "\n";
      text += line + "\n";
    }
    return failing.empty() ? text : "failing steps:\n" + failing + "whole log:\n" + text;
  }
  // The player names a step that failed by its line in the scenario: "line 12: ...".
  static bool names_a_failing_step(const std::string& line) {
    constexpr std::string_view prefix = "line ";
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    size_t digits_end = line.find_first_not_of("0123456789", prefix.size());
    return digits_end != std::string::npos && digits_end > prefix.size() && line[digits_end] == ':';
  }

  std::function<void(const std::string&)> log() {
    return [this](const std::string& line) {
      std::lock_guard hold(log_lock_);
      log_.push_back(line);
    };
  }
  bool logged(const std::string& line) {
    std::lock_guard hold(log_lock_);
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  }
  // How many times the start-up list started the launcher.
  int launcher_starts() {
    std::lock_guard hold(log_lock_);
    return static_cast<int>(std::count(log_.begin(), log_.end(), "started \\Windows\\StartupSayro.EXE (Launch99)"));
  }
  static bool exists(const char16_t* path) { return GetFileAttributesW(path) != 0xFFFFFFFF; }
  static bool has_key(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // Waits a bounded number of virtual-clock steps for the reader to delete its marker key.
  static bool autostart_deleted() {
    for (int step = 0; step < 50 && has_key(HKEY_CURRENT_USER, autostart_key); ++step) Sleep(100);
    return !has_key(HKEY_CURRENT_USER, autostart_key);
  }
  // What was spoken, waiting a bounded number of virtual-clock steps for it to settle.
  static std::vector<std::string> spoken_lines() {
    std::vector<std::string> lines;
    bool heard = false;
    for (int step = 0; step < 60; ++step) {
      Sleep(100);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      if (more.empty() && heard) break;
      for (const host::TranscriptLine& line : more) {
        size_t first = line.text.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(line.text.substr(first));
        heard = true;
      }
    }
    return lines;
  }

  host::testing::TemporaryDeviceRoot root_{"phone_full_install"};
  phone::Package package_;
  std::mutex log_lock_;
  std::vector<std::string> log_;
  phone::RunViews views_{log()};
};

}  // namespace phone_test
