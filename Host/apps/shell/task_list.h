// The shell's task list: the applications running on the phone, each by its top window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace shell {

struct Task {
  HWND window;
  DWORD process_id;
  std::u16string title;
};

// The visible, titled top windows of every process but `own_process`, top of the z-order
// first.
std::vector<Task> running_tasks(DWORD own_process);

}  // namespace shell
