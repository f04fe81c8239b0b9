// Menus: the least the system uses (building menus and reading their items back).
#pragma once

#include "platform/types.h"

#define MF_STRING 0x00000000L
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_BYCOMMAND 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_BITMAP 0x00000004L
#define MF_CHECKED 0x00000008L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_OWNERDRAW 0x00000100L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RADIOCHECK 0x00000200L
#define MFS_GRAYED 0x00000003L
#define MFS_CHECKED MF_CHECKED
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020

typedef struct tagMENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  DWORD dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
} MENUITEMINFOW, *LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;
typedef MENUITEMINFOW MENUITEMINFO;
static_assert(sizeof(MENUITEMINFOW) == 44, "MENUITEMINFOW is eleven words");

EXTERN_C HMENU WINAPI CreateMenu(void);
EXTERN_C HMENU WINAPI CreatePopupMenu(void);
EXTERN_C BOOL WINAPI DestroyMenu(HMENU hMenu);
EXTERN_C BOOL WINAPI InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                                 LPCWSTR lpNewItem);
EXTERN_C BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
EXTERN_C int WINAPI GetMenuItemCount(HMENU hMenu);
EXTERN_C HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos);
EXTERN_C BOOL WINAPI GetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition,
                                      LPMENUITEMINFOW lpmii);
// Pop-up menus. No menu is drawn: the item chosen comes from the script of
// host/popup_menu_script.h (none chosen without one). With TPM_RETURNCMD the chosen item's
// identifier is the answer; otherwise it is posted to the owner as WM_COMMAND.
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100
typedef struct tagTPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;
EXTERN_C BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd,
                                      LPTPMPARAMS lptpm);
#define InsertMenu InsertMenuW
#define AppendMenu AppendMenuW
#define GetMenuItemInfo GetMenuItemInfoW
