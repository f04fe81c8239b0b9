// The icons of the taskbar's status area, for tests: what is shown, and a switch that makes
// the next deletions fail as a busy shell would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host {

struct NotifyIcon {
  HWND window;
  UINT id;
  UINT callback_message;
  HICON icon;
  std::u16string tip;
};

// The icons in the status area, in the order they were added.
std::vector<NotifyIcon> notify_icons();
// The next `count` NIM_DELETE requests fail with ERROR_TIMEOUT and leave the icon.
void fail_next_notify_icon_deletions(int count);
// Removes every icon and clears the switch.
void reset_notify_icons();

}  // namespace host
