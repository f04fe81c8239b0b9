#include "task_list.h"

namespace shell {
namespace {

struct Search {
  DWORD own_process;
  std::vector<Task> tasks;
};

BOOL CALLBACK add_task(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id == search->own_process || !IsWindowVisible(window)) return TRUE;
  if (GetWindow(window, GW_OWNER) != nullptr) return TRUE;  // dialogs belong to their owner's task
  WCHAR title[128] = {};
  if (GetWindowTextW(window, title, 128) <= 0) return TRUE;
  search->tasks.push_back({window, process_id, title});
  return TRUE;
}

}  // namespace

std::vector<Task> running_tasks(DWORD own_process) {
  Search search{own_process, {}};
  EnumWindows(add_task, reinterpret_cast<LPARAM>(&search));
  return search.tasks;
}

}  // namespace shell
