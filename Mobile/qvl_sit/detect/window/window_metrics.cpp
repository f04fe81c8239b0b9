// The per-build cache of system metrics, the display rectangle, the caret of the foreground
// thread and the dialog base units of a record.
#include <string.h>
#include <wchar.h>

#include "fonts.h"
#include "model_root.h"
#include "window_tree.h"
#include "wininfo.h"

namespace {

constexpr int cached_metrics = 256;
int metric_values[cached_metrics];
bool metric_known[cached_metrics];
DWORD metric_asks = 0;

RECT display_rect = {};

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

const RECT& display_rectangle() { return display_rect; }

void note_display_rectangle(const RECT& screen) {
  if (IsRectEmpty(&display_rect)) display_rect = screen;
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

// The average character width and the height of the window's font (WM_GETFONT) when the model
// knows the font from its drawing records; 0 when not.
int known_font_units(HWND window, long units[2]) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  LOGFONTW logical = {};
  if (font == nullptr || GetObjectW(font, sizeof logical, &logical) == 0) return 0;
  // The model's search holds the font table's semaphore itself (it is not recursive).
  Base_font known;
  if (!Base_font::FindBasefontByName(&known, logical.lfFaceName)) return 0;
  units[0] = known.logical.elfLogFont.lfWidth;
  units[1] = known.logical.elfLogFont.lfHeight & 0xFFFF;
  return 1;
}

// 1 when the record's own window tells its units; parts and the desktop cannot tell.
int own_dialog_units(WININFO* record, long units[2]) {
  if (record->window == nullptr || record->part_kind() != 0) return 0;
  if (record->class_name != nullptr && wcscmp(record->class_name, u"#32770") == 0) {
    LONG base = GetDialogBaseUnits();
    units[0] = LOWORD(base);
    units[1] = HIWORD(base);
    return 1;
  }
  units[0] = 4;
  units[1] = 8;
  long known[2];
  if (known_font_units(record->window, known) && known[0] >= 4 && known[1] >= 8) {
    units[0] = known[0];
    units[1] = known[1];
  }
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
