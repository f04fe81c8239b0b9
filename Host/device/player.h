// Plays a scenario on the booted phone: each step is done, then logged with what the platform
// was asked meanwhile (message boxes, sounds, restart requests). After a restart request the
// scenario goes on once the phone has restarted, or ends where the phone does not allow
// restarts. Programs it starts are ended when the player goes. The install steps use the
// package it was given.
#pragma once

#include "package.h"
#include "scenario.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace phone {

class Player {
 public:
  // `out_folder` (a Linux folder) receives the screenshots; `log` gets one line a step.
  Player(std::string out_folder, std::function<void(const std::string&)> log);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays the steps in order; false when a step failed (the log says which and why).
  bool play(const Scenario& scenario);
  bool play_step(const Step& step);
  // Called before each step is played.
  void set_before_step(std::function<void(const Step&)> before_step) { before_step_ = std::move(before_step); }
  // Called after each step that was played.
  void set_after_step(std::function<void(const Step&)> after_step) { after_step_ = std::move(after_step); }
  // The package that "install" and "uninstall" install and remove.
  void set_package(Package package) {
    package_ = std::move(package);
    has_package_ = true;
  }

 private:
  bool start(const Step& step);
  bool press(const Step& step);
  bool hold_or_release(const Step& step);
  bool type(const Step& step);
  bool screenshot(const Step& step);
  bool scheme(const Step& step);
  bool wait_for_page(const Step& step);
  bool phone_event(const Step& step);
  bool install_or_remove(const Step& step);
  bool wait_for_boot(const Step& step);
  bool wait_for_speech(const Step& step);
  void settle();
  // Logs what the platform was asked since the last step; true when a restart was requested.
  bool log_platform_events();

  std::string out_folder_;
  std::function<void(const std::string&)> log_;
  std::vector<PROCESS_INFORMATION> processes_;
  std::function<void(const Step&)> before_step_;
  std::function<void(const Step&)> after_step_;
  DWORD last_call_ = 0;  // the phone model's call of the last "call" step
  Package package_;
  bool has_package_ = false;
  DWORD boots_seen_;  // the phone's restarts when the player began or at the last boot step
  // The lines spoken when the first step after the last "said" began (0 before any step: the
  // first "said" also takes what was said since the phone started).
  uint64_t lines_before_steps_ = 0;
  bool steps_since_said_ = false;
  bool said_before_ = false;
};

}  // namespace phone
