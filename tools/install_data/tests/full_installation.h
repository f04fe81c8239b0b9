// A fresh simulated phone with its own programs and without the system, booted under the
// virtual clock with restarts allowed, and the system's package read from the build: the
// installation then runs as the user's would, through the device's installer. The reader that
// the launcher starts can start once in a program: each program that uses this fixture runs
// one test.
#pragma once

#include "booted_phone.h"

#include "installer.h"
#include "package.h"
#include "reader_program.h"
#include "restart.h"

#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>

#include <algorithm>
#include <functional>
#include <mutex>

namespace phone_test {

class FullInstallation : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    root_.write_file("registry.txt", source_file("data/registry.txt"));
    root_.write_file("file_versions.txt", source_file("data/file_versions.txt"));
    constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
    std::filesystem::create_directories((root_.path() / driver_file).parent_path());
    root_.write_file(driver_file, source_file(std::string("data/") + driver_file));
    host::speech_engine::set_timed_silence(1);
    std::string built = host::testing::built_binaries().string();
    ASSERT_EQ("", phone::install_phone_programs(built)) << "the phone's own programs, without the system";
    ASSERT_EQ("", phone::read_package(built + "/package", built, package_));
    phone::BootResult booted = phone::boot(log());
    ASSERT_TRUE(booted.ok()) << booted.problem;
    phone::allow_restarts(log());
    host::take_transcript();
  }
  void TearDown() override {
    phone::disallow_restarts();
    phone::stop_reader();
    phone::shut_down();
    host::speech_engine::reset_test_mode();
    host::clock::use_virtual(false);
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
  static bool exists(const char16_t* path) { return GetFileAttributesW(path) != 0xFFFFFFFF; }
  static bool has_key(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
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
};


}  // namespace phone_test
