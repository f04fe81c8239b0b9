// What the platform was asked to do since the last look, as lines for the phone's log:
// message boxes, sounds, restart requests and the browser's page requests.
#pragma once

#include <string>
#include <vector>

namespace phone {

struct PlatformEvents {
  std::vector<std::string> lines;
  bool restart_requested = false;  // the shell's restart request or the reboot control
};

// Takes the platform's records (they are emptied).
PlatformEvents take_platform_events();

}  // namespace phone
