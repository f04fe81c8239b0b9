// The per-build cache of system metrics, the display rectangle, the caret of the foreground
// thread and the dialog base units of a record.
#include <string.h>
#include <wchar.h>

#include "window_tree.h"
#include "wininfo.h"

namespace {

constexpr int cached_metrics = 256;
int metric_values[cached_metrics];
bool metric_known[cached_metrics];
DWORD metric_asks = 0;

RECT display = {};

typedef BOOL(WINAPI* GUI_THREAD_INFO_CALL)(DWORD thread_id, GUITHREADINFO* info);
GUI_THREAD_INFO_CALL gui_thread_info = nullptr;
bool gui_thread_info_looked_up = false;
int lookup_missing = 0;

GUI_THREAD_INFO_CALL find_gui_thread_info() {
  if (gui_thread_info_looked_up) return gui_thread_info;
  gui_thread_info_looked_up = true;
  HMODULE user = LoadLibraryW(u"USER32");
  if (user != nullptr && lookup_missing == 0)
    gui_thread_info =
        reinterpret_cast<GUI_THREAD_INFO_CALL>(
            reinterpret_cast<void*>(GetProcAddressW(user, u"GetGUIThreadInfo")));
  return gui_thread_info;
}

}  // namespace

int cached_system_metric(int index) {
  if (index < 0 || index >= cached_metrics) {
    ++metric_asks;
    return GetSystemMetrics(index);
  }
  if (!metric_known[index]) {
    ++metric_asks;
    metric_values[index] = GetSystemMetrics(index);
    metric_known[index] = true;
  }
  return metric_values[index];
}

void clear_metrics_cache() {
  memset(metric_known, 0, sizeof metric_known);
  metric_asks = 0;
}

DWORD metrics_asked() { return metric_asks; }

const RECT& display_rectangle() { return display; }

void note_display_rectangle(const RECT& screen) {
  if (IsRectEmpty(&display)) display = screen;
}

void set_caret_lookup_missing(int missing) {
  lookup_missing = missing;
  gui_thread_info_looked_up = false;
  gui_thread_info = nullptr;
}

HWND read_caret(RECT* caret) {
  SetRectEmpty(caret);
  GUI_THREAD_INFO_CALL call = find_gui_thread_info();
  if (call == nullptr) return nullptr;
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  HWND foreground = GetForegroundWindow();
  DWORD thread = foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  if (!call(thread, &info)) return nullptr;
  if ((info.flags & ~GUI_CARETBLINKING) != 0 || info.hwndCaret == nullptr) return nullptr;
  *caret = info.rcCaret;
  MapWindowPoints(info.hwndCaret, nullptr, reinterpret_cast<POINT*>(caret), 2);
  caret->right = caret->left + 1;
  return info.hwndCaret;
}

namespace {

// 1 when the record's own window tells its units; parts and the desktop cannot tell.
int own_dialog_units(WININFO* record, long units[2]) {
  if (record->window == nullptr || record->part_kind() != 0) return 0;
  if (record->class_name != nullptr && wcscmp(record->class_name, u"#32770") == 0) {
    LONG base = GetDialogBaseUnits();
    units[0] = LOWORD(base);
    units[1] = HIWORD(base);
    return 1;
  }
  // FIXME: a window whose font (WM_GETFONT) the model knows takes its font's average width and
  // height (when at least 4 and 8); the model's font table is not asked yet.
  units[0] = 4;
  units[1] = 8;
  return 1;
}

}  // namespace

void record_dialog_units(WININFO* record, long units[2]) {
  if (record->dialog_units[0] == 0 || record->dialog_units[1] == 0) {
    long found[2] = {4, 8};
    if (!own_dialog_units(record, found) && record->parent_window() != nullptr)
      record_dialog_units(record->parent_window(), found);
    record->dialog_units[0] = found[0];
    record->dialog_units[1] = found[1];
  }
  units[0] = record->dialog_units[0];
  units[1] = record->dialog_units[1];
}
