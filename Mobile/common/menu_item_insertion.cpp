#include "menu_item_insertion.h"

MENU_ITEM_INSERTION menu_item_insertion(UINT type, UINT state, HMENU sub_menu, UINT identifier,
                                        BOOL by_position) {
  MENU_ITEM_INSERTION insertion = {(type & ~MENU_FLAG_RADIO_CHECK) | state, identifier};
  if (sub_menu != nullptr) {
    insertion.flags |= MENU_FLAG_POPUP;
    insertion.identifier = reinterpret_cast<UINT_PTR>(sub_menu);
  }
  if (by_position) insertion.flags |= MENU_FLAG_BY_POSITION;
  return insertion;
}
