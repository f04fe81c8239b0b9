// The reader's task switcher as a test on the booted phone sees it: its dialog found by its
// title, the list's entries (title and window) and the selected row.
#pragma once

#include <commctrl.h>
#include <windows.h>

#include <string>
#include <vector>

namespace phone_test {

struct TaskSwitcherEntry {
  std::string title;
  HWND window;
};

// The task switcher's list while its dialog is open, else null.
inline HWND task_switcher_list() {
  HWND dialog = FindWindowW(nullptr, u"Running programs");
  return dialog != nullptr ? GetDlgItem(dialog, 3778) : nullptr;
}

inline std::vector<TaskSwitcherEntry> task_switcher_entries(HWND list) {
  std::vector<TaskSwitcherEntry> result;
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    WCHAR text[256] = {};
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    std::string title;
    for (const WCHAR* c = text; *c != 0; ++c) title += static_cast<char>(*c);
    result.push_back({title, reinterpret_cast<HWND>(item.lParam)});
  }
  return result;
}

inline int task_switcher_selected_row(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

}  // namespace phone_test
