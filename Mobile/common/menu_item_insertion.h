// How a desktop menu item record is inserted through the platform's plainer menu insertion:
// the flags and the identifier that the insertion takes.
#pragma once

#include <windows.h>

constexpr UINT MENU_FLAG_RADIO_CHECK = 0x200;  // desktop only: dropped
constexpr UINT MENU_FLAG_POPUP = 0x10;
constexpr UINT MENU_FLAG_BY_POSITION = 0x400;

struct MENU_ITEM_INSERTION {
  UINT flags;
  UINT_PTR identifier;
};

// The record's type word without the radio-check bit, its state word, the pop-up flag when it
// names a sub-menu and the by-position flag when asked; the identifier is the sub-menu's
// handle when there is one, else the record's identifier.
MENU_ITEM_INSERTION menu_item_insertion(UINT type, UINT state, HMENU sub_menu, UINT identifier,
                                        BOOL by_position);
