#include "menu_item_insertion.h"

#include "compatibility.h"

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

BOOL ce_InsertMenuItem(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MENU_ITEM_INSERTION insertion =
      menu_item_insertion(info->fType, info->fState, info->hSubMenu, info->wID, by_position);
  return InsertMenuW(menu, item, insertion.flags, insertion.identifier, info->dwTypeData);
}
