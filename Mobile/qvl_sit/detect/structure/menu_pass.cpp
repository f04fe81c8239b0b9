// The menu and input-method pass: areas under an input-method window are marked, a menu
// without items gets one at its focus, the reading-order states are handed down, and menus'
// symbols become marks, check boxes and radio buttons.
#include "area_tree.h"
#include "focus.h"
#include "mstring.h"
#include "situation.h"
#include "system_colours.h"
#include "tree_fixups.h"

namespace {

// Bits handed down.
constexpr DWORD DOWN_IN_MENU = 1;
constexpr DWORD DOWN_IN_ITEM = 32;
constexpr DWORD DOWN_RIGHT_TO_LEFT = 0x100;
constexpr DWORD DOWN_MIRRORED = 0x200;
constexpr DWORD DOWN_UNDER_IME = 0x800;
// Result bits.
constexpr DWORD RESULT_MARK = 0x200;
constexpr DWORD RESULT_GREY_TEXT = 0x1000;
// Flags2 bits.
constexpr DWORD FLAG2_RIGHT_TO_LEFT = 0x100;
constexpr DWORD FLAG2_MIRRORED = 0x200;
constexpr DWORD FLAG2_UNDER_IME = 0x40000000;

constexpr int FOCUS_PLAIN = 0;
constexpr int FOCUS_IME = 8;

// An item at the menu's focus, kept when it takes areas of the menu's first child.
void item_at_focus(Area* menu, Situation* situation) {
  bool second = false;
  Focus* focus = situation->find_a_focus(FOCUS_PLAIN, nullptr, menu);
  if (focus == nullptr) {
    focus = situation->find_a_focus(FOCUS_IME, nullptr, menu);
    second = true;
  }
  if (focus == nullptr) return;
  Area* first = menu->first_child_area();
  Area* item = make_area_like(first, ITEM);
  if (item == nullptr) return;
  copy_loc(&item->loc, &focus->loc);
  if (second && first->loc.region == nullptr && focus->loc.region == nullptr &&
      EqualRect(&first->loc.rectangle, &focus->loc.rectangle))
    InflateRect(&item->loc.rectangle, 1, 1);
  insert_area(first, &item);
  if (item == nullptr) return;
  if (item->first_child != nullptr) {
    focus->object_area = item;
    return;
  }
  item->disconnect();
  delete_Area(&item);
}

// The `order` state decides which reading-order bits go down; it may be rewritten.
DWORD order_bits(Area* area, DWORD handed, DWORD down) {
  BYTE& order = area_state(area, AREA_STATE::order);
  bool mirrored = (handed & DOWN_MIRRORED) != 0;
  bool right_to_left = (handed & DOWN_RIGHT_TO_LEFT) != 0;
  switch (order) {
    case 1: return (down & ~DOWN_RIGHT_TO_LEFT) | DOWN_MIRRORED;
    case 2: return down | DOWN_RIGHT_TO_LEFT | DOWN_MIRRORED;
    case 3:
      if (!mirrored) {
        order = 1;
        return down & ~DOWN_RIGHT_TO_LEFT;
      }
      order = right_to_left ? 2 : 1;
      return down;
    case 4:
      if (!mirrored) {
        order = 2;
        return down | DOWN_RIGHT_TO_LEFT;
      }
      order = right_to_left ? 2 : 1;
      return down;
    default: return down;
  }
}

bool grey_text(const Area* text) {
  if (text->text == nullptr || text->text->length == 0) return false;
  DWORD colour = text->text->Get(0)->colour;
  DWORD face = sysc.named[SLOT_BUTTON_FACE];
  return colour == sysc.named[SLOT_GREY_TEXT] ||
         (colour == face && face != sysc.named[SLOT_HIGHLIGHT_TEXT]);
}

void mark_item(Area* item, DWORD results) {
  if (results & RESULT_MARK) {
    for (Area* c = item->first_child_area(); c != nullptr; c = c->next_area()) {
      if (c->type != SYMBOL) continue;
      c->flags |= AREA_FLAG_IGNORE_OBJECT;
      area_state(c, AREA_STATE::symbol) = 1;
    }
    Area* parent = item->parent_area();
    if (parent != nullptr && parent->type == MENU) area_state(item, AREA_STATE::open) = 3;
  }
  if (results & RESULT_GREY_TEXT) area_state(item, AREA_STATE::greyed) = 2;
}

DWORD symbol_results(Area* symbol, DWORD handed) {
  DWORD results = 0;
  bool in_menu = (handed & DOWN_IN_MENU) != 0;
  Area* parent = symbol->parent_area();
  switch (area_state(symbol, AREA_STATE::symbol)) {
    case 1: results |= RESULT_MARK; break;
    case 5:
      if (handed & DOWN_RIGHT_TO_LEFT) results |= RESULT_MARK;
      break;
    case 2:
      if (!in_menu) break;
      if (parent != nullptr && parent->type == ITEM) {
        area_state(parent, AREA_STATE::checked) = 3;
      } else {
        symbol->SetType(CHECKBOX);
        area_state(symbol, AREA_STATE::checked) = 3;
      }
      break;
    case 3:
      if (!in_menu) break;
      symbol->SetType(RADIO);
      area_state(symbol, AREA_STATE::checked) = 3;
      break;
    default: break;
  }
  BYTE& greyed = area_state(symbol, AREA_STATE::greyed);
  if (greyed == 2 && (handed & (DOWN_IN_MENU | DOWN_IN_ITEM))) greyed = 1;
  return results;
}

DWORD results_by_type(Area* area, DWORD handed, DWORD results) {
  switch (area->type) {
    case ITEM: mark_item(area, results); break;
    case BUTTON:
      if ((handed & DOWN_IN_MENU) && area_state(area, AREA_STATE::button) == 3) {
        area->SetType(SYMBOL);
        area_state(area, AREA_STATE::symbol) = 1;
        results |= RESULT_MARK;
      }
      break;
    case SYMBOL: results |= symbol_results(area, handed); break;
    case TEXT:
      if ((handed & DOWN_IN_ITEM) && grey_text(area)) results |= RESULT_GREY_TEXT;
      break;
    default: break;
  }
  return results;
}

DWORD menu_area(Area* area, DWORD handed, Situation* situation) {
  DWORD down = handed;
  if (situation->first_ime_area != nullptr &&
      ((handed & DOWN_UNDER_IME) || situation->find_ime_on_top(area) != nullptr)) {
    area->flags2 |= FLAG2_UNDER_IME;
    down |= DOWN_UNDER_IME;
  }
  if (area->type == MENU) {
    down |= DOWN_IN_MENU;
    Area* first = area->first_child_area();
    if (first != nullptr && first->type != ITEM) item_at_focus(area, situation);
  } else if (area->type == ITEM) {
    down |= DOWN_IN_ITEM;
  }
  if (handed & DOWN_RIGHT_TO_LEFT) area->flags2 |= FLAG2_MIRRORED;
  down = order_bits(area, handed, down);
  if (down & DOWN_RIGHT_TO_LEFT) area->flags2 |= FLAG2_RIGHT_TO_LEFT;
  DWORD results = 0;
  for (Area* c = area->first_child_area(); c != nullptr;) {
    Area* next = c->next_area();
    results |= menu_area(c, down, situation);
    c = next;
  }
  return results_by_type(area, handed, results);
}

}  // namespace

void menu_ime_pass(Situation* situation) {
  if (situation->root != nullptr) menu_area(situation->root, 0, situation);
}
