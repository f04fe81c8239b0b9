// Which application is current: the one of the focus's window while it is not the reader's own;
// while the reader is in front its remembered settings application; otherwise the current one
// while it still runs, else the application of the largest top-level area, else of the windows
// after the reader's dialog, of the shell window, or of the window order. Without any, the
// reader's dialog window is minimised.
#include "applications.h"
#include "area.h"
#include "area_types.h"
#include "focus_announcement.h"
#include "output_atlas.h"
#include "reader_windows.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "rectangles.h"
#include "settings_lifecycle.h"
#include "situation.h"

namespace {

constexpr DWORD APPLIC_SKIPPED = 0x1;
constexpr WCHAR SHELL_WINDOW_CLASS[] = u"Progman";

bool reader_in_front(Applic* application) {
  return application != nullptr && application == self_applic() && reader_settings != nullptr &&
         reader_settings->global.panel_use_default_settings == 0;
}

void make_current(Applic* application) {
  set_applic(application);
  switch_application_settings(0);
}

void replace_reference(ReaderSituation* situation, Applic* application) {
  close_applic(&situation->application);
  situation->application = open_applic(application);
}

bool usable(const Area* area) {
  return area->application != nullptr && !(area->application->flags & APPLIC_SKIPPED);
}

// The best top-level area so far gives way to one apart from it and larger, or inside it.
bool better_candidate(const Area* candidate, const Area* best) {
  const RECT& here = candidate->loc.rectangle;
  const RECT& there = best->loc.rectangle;
  if (!rects_intersect(&here, &there)) return rect_area(&here) > rect_area(&there);
  return rect_in_rect(&here, &there) != FALSE;
}

Applic* largest_top_level_application(Situation* situation) {
  Area* level = situation->root;
  while (level != nullptr && (level->type == ROOT || level->type == SCREEN))
    level = level->first_child_area();
  Area* best = nullptr;
  for (Area* area = level; area != nullptr; area = area->next_area()) {
    if (!usable(area)) continue;
    if (best == nullptr || better_candidate(area, best)) best = area;
  }
  return best != nullptr ? best->application : nullptr;
}

// The windows in order from `first` until `stop` (exclusive): the first that gives an
// application.
bool set_from_windows(HWND first, HWND stop) {
  for (HWND window = first; window != nullptr && window != stop;
       window = GetWindow(window, GW_HWNDNEXT))
    if (set_applic(window) != nullptr) return true;
  return false;
}

bool set_from_fallback_windows() {
  HWND dialog = reader_windows.main_window;
  if (dialog != nullptr && set_from_windows(GetWindow(dialog, GW_HWNDNEXT), nullptr)) return true;
  HWND shell = FindWindowW(SHELL_WINDOW_CLASS, nullptr);
  if (shell != nullptr && set_applic(shell) != nullptr) return true;
  HWND top = GetWindow(GetDesktopWindow(), GW_CHILD);
  return set_from_windows(top, dialog);
}

void keep_a_running_application(Situation* situation) {
  Applic* current = applic_now();
  if (current != nullptr && current->first_process() != nullptr) return;
  Applic* winner = situation != nullptr ? largest_top_level_application(situation) : nullptr;
  if (winner != nullptr) {
    set_applic(winner);
    return;
  }
  if (set_from_fallback_windows()) return;
  if (reader_windows.main_window != nullptr) ShowWindow(reader_windows.main_window, SW_MINIMIZE);
}

}  // namespace

void track_current_application(ReaderSituation* situation, Area* focus_area) {
  replace_reference(situation, focus_area != nullptr ? focus_area->application : nullptr);
  Applic* application = situation->application;
  bool in_front = reader_in_front(application);
  Applic* remembered = held_settings_applic();
  if (in_front && remembered != nullptr) {
    replace_reference(situation, remembered);
    make_current(remembered);
    return;
  }
  Area* top = situation->current_info.top_window_area;
  bool passing_window = top != nullptr && (top->type == ALTTAB || top->type == TIP);
  if (!passing_window && application != nullptr && application != self_applic() && !in_front) {
    make_current(application);
    return;
  }
  keep_a_running_application(situation->situation);
}
