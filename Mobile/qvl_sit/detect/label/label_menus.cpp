// Labels of windows and menus: a window is named by its title bar's text; a menu takes the
// text of the item that opened it (the same menu in the previous situation, the focused item
// of the menu below it, of the foreground window's menu bar, or the focused button under it).
#include "area.h"
#include "focus.h"
#include "mstring.h"
#include "situation.h"
#include "tree_fixups.h"

void label_menu(Area* menu, Situation* situation);
void label_window_by_title(Area* window);

namespace {

constexpr int OPENER_SLACK = 4;

// The next area after `a` in tree order within top's subtree; null at its end.
Area* next_below(Area* a, Area* top) {
  if (a->first_child_area() != nullptr) return a->first_child_area();
  for (; a != nullptr && a != top; a = a->parent_area())
    if (a->next_area() != nullptr) return a->next_area();
  return nullptr;
}

// The first area of the type strictly below `top` (tree order) that lies inside `where`
// (null: anywhere).
Area* first_below(Area* top, AREA_TYPE type, const location* where) {
  if (top == nullptr) return nullptr;
  for (Area* a = next_below(top, top); a != nullptr; a = next_below(a, top)) {
    if (a->type != type) continue;
    if (where == nullptr || rect_in_loc(&a->loc.rectangle, where)) return a;
  }
  return nullptr;
}

Situation* previous_detection(Situation* situation) {
  for (List2* p = situation->prev; p != nullptr; p = p->prev)
    if ((static_cast<Situation*>(p)->flags & SITUATION_DETECTION) != 0)
      return static_cast<Situation*>(p);
  return nullptr;
}

bool same_window(const Area* a, const Area* b) {
  if (a->extra == nullptr || b->extra == nullptr) return false;
  return a->extra->window == b->extra->window &&
         EqualRect(&a->extra->window_rect, &b->extra->window_rect) != 0;
}

// The menu takes the text as its own and labels itself.
bool take_text(Area* menu, const MSTRING* text) {
  if (text == nullptr) return false;
  MSTRING* copy = MSTRING::copy_of(*text);
  if (copy == nullptr) return false;
  delete menu->text;
  menu->text = copy;
  if (menu->labels_before == nullptr) menu->labels_before = menu;
  return true;
}

// The same menu in the previous situation, labelled by its own text.
bool label_from_previous(Area* menu, Situation* previous) {
  if (previous == nullptr || previous->root == nullptr) return false;
  for (Area* top = previous->root->first_child_area(); top != nullptr; top = top->next_area()) {
    for (Area* m = top->first_child_area(); m != nullptr; m = m->next_area()) {
      if (m->type != MENU || !same_window(m, menu)) continue;
      if (m->labels_before == nullptr || m->label_work[1] != 0) continue;
      return take_text(menu, m->text);
    }
  }
  return false;
}

Area* first_text_in_focus(Area* within, Focus* focus) {
  return focus != nullptr ? first_below(within, TEXT, &focus->loc) : nullptr;
}

// A submenu over the menu that opened it: the focused item's text.
void label_from_opening_menu(Area* menu, Area* opener, Situation* situation,
                             Situation* previous) {
  Focus* focus = situation->find_a_focus(0, nullptr, opener);
  if (focus == nullptr) return;
  Area* searched = opener;
  if (previous != nullptr && previous->root != nullptr && opener->extra != nullptr) {
    location window = {};
    init_loc(&window, &opener->extra->window_rect);
    Area* old_menu = first_below(previous->root, MENU, &window);
    if (old_menu != nullptr && previous->find_a_focus(0, nullptr, old_menu) != nullptr)
      searched = old_menu;
  }
  Area* text = first_text_in_focus(searched, focus);
  if (text != nullptr) take_text(menu, text->text);
}

// A menu of the foreground window: its menu bar's focused item, else the focused button that
// touches the menu's window.
void label_from_foreground(Area* menu, Situation* situation) {
  Area* window = menu->next_area();
  while (window != nullptr && (window->flags & AREA_FLAG_ROOT_WINDOW) == 0)
    window = window->next_area();
  if (window == nullptr) return;
  Area* menubar = first_below(window, MENUBAR, nullptr);
  if (menubar != nullptr) {
    Area* text = first_text_in_focus(menubar, situation->find_a_focus(0, nullptr, menubar));
    if (text != nullptr && take_text(menu, text->text)) return;
  }
  if (menu->extra == nullptr) return;
  RECT near = menu->extra->window_rect;
  InflateRect(&near, OPENER_SLACK, OPENER_SLACK);
  for (Area* b = next_below(window, window); b != nullptr; b = next_below(b, window)) {
    if (b->type != BUTTON || rect_compare_loc(&near, &b->loc, 0) == 0) continue;
    if (situation->find_a_focus(0, nullptr, b) == nullptr) continue;
    Area* text = first_below(b, TEXT, nullptr);
    if (text != nullptr) take_text(menu, text->text);
    return;
  }
}

}  // namespace

void label_window_by_title(Area* window) {
  Area* titlebar = first_below(window, TITLEBAR, nullptr);
  Area* text = first_below(titlebar, TEXT, nullptr);
  if (text != nullptr) {
    Area* segment = text->first_segment_on_line(0);
    if (segment == nullptr) segment = text;
    if (window->labels_before == nullptr) window->labels_before = segment;
    segment->labelled_control = window;
    return;
  }
  if (window->text != nullptr && window->text->length > 0 && window->labels_before == nullptr)
    window->labels_before = window;
}

void label_menu(Area* menu, Situation* situation) {
  Situation* previous = previous_detection(situation);
  if (label_from_previous(menu, previous)) return;
  Area* sibling = menu->next_area();
  if (sibling != nullptr && sibling->type == MENU) {
    label_from_opening_menu(menu, sibling, situation, previous);
    return;
  }
  label_from_foreground(menu, situation);
}
