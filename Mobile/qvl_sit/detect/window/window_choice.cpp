// The window choice: the situation's top window area (a popup-like window first, else the
// foreground window's area, else the desktop), its focus window area and location, and the
// keyboard's key layout for the top window.
#include "area_extra.h"
#include "key_layouts.h"
#include "situation.h"
#include "tree_fixups.h"
#include "wininfo.h"

namespace {

constexpr DWORD FLAG2_NOT_A_TOP_WINDOW = 0x8;
constexpr DWORD FLAG2_PREFERRED_TOP = 0x800;
constexpr DWORD AREA_FLAGS_ROOT = AREA_FLAG_ROOT_WINDOW | AREA_FLAG_ROOT_OBJECT;
// A window whose extra rectangle is at most this high is no popup.
constexpr long FLAT_WINDOW = 2;

bool popup_like(Area* window) {
  if (area_state(window, AREA_STATE::ime_on_top) != 0) return false;
  switch (window->type) {
    case ALTTAB: case MENU: case TIP: case POPUP_COMBO: case BALLOON: break;
    default: return false;
  }
  if (window->extra != nullptr) {
    const RECT& r = window->extra->window_rect;
    if (r.bottom - r.top <= FLAT_WINDOW) return false;
  }
  return (window->flags2 & FLAG2_NOT_A_TOP_WINDOW) == 0;
}

bool is_desktop(const Area* window) {
  const WININFO* record = window->window_record;
  return record != nullptr && record->class_name != nullptr &&
         wcscmp(record->class_name, u"Progman") == 0;
}

// One window of the second level; `remembered` is the fallback top window.
void consider_window(Situation* situation, Area* window, Area** remembered) {
  Area* top_before = situation->top_window_area;
  if (popup_like(window) &&
      (situation->top_window_area == nullptr ||
       ((window->flags2 & FLAG2_PREFERRED_TOP) && (situation->flags & SITUATION_POPUP_TOP) == 0))) {
    situation->top_window_area = window;
    situation->flags |= SITUATION_POPUP_TOP;
  }
  if (situation->top_window_area == nullptr &&
      (*remembered == nullptr || is_desktop(window)))
    *remembered = window;
  if (window->flags & AREA_FLAGS_ROOT) {
    if (top_before == nullptr) situation->top_window_area = window;
    if (situation->focus_window_area == nullptr) situation->focus_window_area = window;
  }
}

}  // namespace

void choose_windows(Situation* situation) {
  const location* candidate =
      situation->focus_record != nullptr ? &situation->focus_record->loc : nullptr;
  if (candidate != nullptr) copy_loc(&situation->focus_window_loc, candidate);
  situation->top_window_area = nullptr;
  Area* remembered = nullptr;
  Area* root = situation->root;
  for (Area* level1 = root != nullptr ? root->first_child_area() : nullptr; level1 != nullptr;
       level1 = level1->next_area())
    for (Area* w = level1->first_child_area(); w != nullptr; w = w->next_area())
      consider_window(situation, w, &remembered);
  if (situation->top_window_area == nullptr) situation->top_window_area = remembered;
  if (situation->focus_window_area == nullptr)
    situation->focus_window_area = situation->top_window_area;
  if (candidate == nullptr && situation->focus_window_area != nullptr)
    copy_loc(&situation->focus_window_loc, &situation->focus_window_area->loc);
  if (situation->top_window_area != nullptr)
    set_window_key_layout(area_state(situation->top_window_area, AREA_STATE::key_layout));
}
