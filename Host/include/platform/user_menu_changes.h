// Changing a menu's items: the item named by command or (MF_BYPOSITION) by position takes new
// flags, id and text (a pop-up it held before is destroyed when another takes its place);
// deleting an item destroys its pop-up, removing one leaves the pop-up to the caller. An item
// that is not there fails with ERROR_INVALID_PARAMETER, a handle that is no menu with
// ERROR_INVALID_MENU_HANDLE. Brought in with the shell's menu bar, whose menu its users change.
#pragma once

#include "platform/types.h"

EXTERN_C BOOL WINAPI ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
EXTERN_C BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
EXTERN_C BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
#define ModifyMenu ModifyMenuW
