// The simulated phone's restart: once allowed, the shell's restart request and the reboot
// control end every simulated process but the phone's own without their close-down, flush the
// registry and boot the phone again from the same device root, running the start-up list.
// Memory that a process held is gone; the device root and the flushed registry stay.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace phone {

// From now on restart requests restart the phone, on a thread of the phone's own; `log` gets
// the restart's lines and the boot's. Until then (and after disallow_restarts) a request is
// only recorded.
void allow_restarts(std::function<void(const std::string&)> log);
void disallow_restarts();
bool restarts_allowed();

// `before` runs on the restart's thread as each restart begins, before any program is ended:
// the run command's views let go there of the system's libraries that they hold loaded in the
// phone's own program, so that the next boot's programs load them afresh. Replacing it waits
// for a call in progress; an empty one stops the calls.
void set_before_restart(std::function<void()> before);

// Holds restarts back while it lives: a restart asked meanwhile begins once the hold ends, so
// that the holder finishes a step the restart must not cut (the installer records what the
// installation wrote after the setup library asked for the restart).
class RestartHold {
 public:
  RestartHold();
  ~RestartHold();
  RestartHold(const RestartHold&) = delete;
  RestartHold& operator=(const RestartHold&) = delete;
};

// Restarts done so far in this program (whether their boot succeeded or not).
DWORD restarts_done();
// Waits until every restart asked so far is done (requests that come while the phone restarts
// make one restart); false when `timeout_ms` passed first.
bool wait_for_requested_restarts(DWORD timeout_ms);

}  // namespace phone
