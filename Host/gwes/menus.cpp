// Menus as lists of items behind handles; nothing draws them yet.
#include <windows.h>

#include "platform/user_menu_changes.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct MenuItem {
  UINT flags;
  UINT_PTR identifier;  // the sub-menu's handle for a pop-up item
  std::u16string text;
};

struct Menu {
  bool popup;
  std::vector<MenuItem> items;
};

struct MenuTable {
  std::mutex lock;
  std::map<uintptr_t, Menu> menus;
  uintptr_t next = 0x00A00004;
};

MenuTable& table() {
  static auto* t = new MenuTable;
  return *t;
}

HMENU make_menu(bool popup) {
  MenuTable& t = table();
  std::lock_guard guard(t.lock);
  uintptr_t handle = t.next;
  t.next += 4;
  t.menus[handle] = Menu{popup, {}};
  return reinterpret_cast<HMENU>(handle);
}

// Lock held. The menu, or null with ERROR_INVALID_MENU_HANDLE.
Menu* find_menu(HMENU menu) {
  auto& menus = table().menus;
  auto found = menus.find(reinterpret_cast<uintptr_t>(menu));
  if (found != menus.end()) return &found->second;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return nullptr;
}

// Lock held. The index of an item by position or by command, or -1.
int find_item(const Menu& menu, UINT item, bool by_position) {
  if (by_position) return item < menu.items.size() ? static_cast<int>(item) : -1;
  for (size_t i = 0; i < menu.items.size(); ++i)
    if (!(menu.items[i].flags & MF_POPUP) && menu.items[i].identifier == item)
      return static_cast<int>(i);
  return -1;
}

// Lock held. The item named by position or command, or -1 with ERROR_INVALID_PARAMETER.
int named_item(const Menu& menu, UINT position, UINT flags) {
  int index = find_item(menu, position, (flags & MF_BYPOSITION) != 0);
  if (index < 0) SetLastError(ERROR_INVALID_PARAMETER);
  return index;
}

// Lock held. Takes the item out of its menu; with `destroy_popup` its pop-up goes too.
void take_out(Menu& menu, int index, bool destroy_popup) {
  MenuItem item = menu.items[index];
  menu.items.erase(menu.items.begin() + index);
  if (destroy_popup && (item.flags & MF_POPUP)) table().menus.erase(item.identifier);
}

BOOL remove_item(HMENU handle, UINT position, UINT flags, bool destroy_popup) {
  std::lock_guard guard(table().lock);
  Menu* menu = find_menu(handle);
  if (menu == nullptr) return FALSE;
  int index = named_item(*menu, position, flags);
  if (index < 0) return FALSE;
  take_out(*menu, index, destroy_popup);
  return TRUE;
}

}  // namespace

extern "C" {

HMENU WINAPI CreateMenu(void) { return make_menu(false); }
HMENU WINAPI CreatePopupMenu(void) { return make_menu(true); }

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  std::lock_guard guard(table().lock);
  if (find_menu(hMenu) == nullptr) return FALSE;
  table().menus.erase(reinterpret_cast<uintptr_t>(hMenu));
  return TRUE;
}

BOOL WINAPI InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                        LPCWSTR lpNewItem) {
  std::lock_guard guard(table().lock);
  Menu* menu = find_menu(hMenu);
  if (menu == nullptr) return FALSE;
  if ((uFlags & MF_POPUP) && find_menu(reinterpret_cast<HMENU>(uIDNewItem)) == nullptr) return FALSE;
  MenuItem item{uFlags & ~static_cast<UINT>(MF_BYPOSITION), uIDNewItem, {}};
  bool has_text = !(uFlags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP));
  if (has_text && lpNewItem != nullptr) item.text = lpNewItem;
  int before = uPosition == 0xFFFFFFFF ? -1 : find_item(*menu, uPosition, uFlags & MF_BYPOSITION);
  if (before < 0 && uPosition != 0xFFFFFFFF && !(uFlags & MF_BYPOSITION)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto at = before < 0 ? menu->items.end() : menu->items.begin() + before;
  menu->items.insert(at, std::move(item));
  return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  return InsertMenuW(hMenu, 0xFFFFFFFF, uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL WINAPI ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  std::lock_guard guard(table().lock);
  Menu* menu = find_menu(hMnu);
  if (menu == nullptr) return FALSE;
  int index = named_item(*menu, uPosition, uFlags);
  if (index < 0) return FALSE;
  if ((uFlags & MF_POPUP) && find_menu(reinterpret_cast<HMENU>(uIDNewItem)) == nullptr) return FALSE;
  MenuItem& item = menu->items[index];
  UINT_PTR old_popup = (item.flags & MF_POPUP) ? item.identifier : 0;
  item.flags = uFlags & ~static_cast<UINT>(MF_BYPOSITION);
  item.identifier = uIDNewItem;
  bool has_text = !(uFlags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP));
  item.text = has_text && lpNewItem != nullptr ? std::u16string(lpNewItem) : std::u16string();
  if (old_popup != 0 && !((uFlags & MF_POPUP) && uIDNewItem == old_popup)) table().menus.erase(old_popup);
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return remove_item(hMenu, uPosition, uFlags, true); }

BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return remove_item(hMenu, uPosition, uFlags, false); }

int WINAPI GetMenuItemCount(HMENU hMenu) {
  std::lock_guard guard(table().lock);
  Menu* menu = find_menu(hMenu);
  return menu == nullptr ? -1 : static_cast<int>(menu->items.size());
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  std::lock_guard guard(table().lock);
  Menu* menu = find_menu(hMenu);
  if (menu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return nullptr;
  const MenuItem& item = menu->items[nPos];
  return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.identifier) : nullptr;
}

BOOL WINAPI GetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPMENUITEMINFOW lpmii) {
  std::lock_guard guard(table().lock);
  Menu* menu = find_menu(hMenu);
  if (menu == nullptr) return FALSE;
  int index = find_item(*menu, uItem, fByPosition != FALSE);
  if (lpmii == nullptr || lpmii->cbSize != sizeof(MENUITEMINFOW) || index < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const MenuItem& item = menu->items[index];
  const UINT state_bits = MF_GRAYED | MF_DISABLED | MF_CHECKED;
  bool popup = (item.flags & MF_POPUP) != 0;
  if (lpmii->fMask & MIIM_STATE) lpmii->fState = item.flags & state_bits;
  if (lpmii->fMask & MIIM_ID) lpmii->wID = popup ? 0 : static_cast<UINT>(item.identifier);
  if (lpmii->fMask & MIIM_SUBMENU)
    lpmii->hSubMenu = popup ? reinterpret_cast<HMENU>(item.identifier) : nullptr;
  if (lpmii->fMask & MIIM_TYPE) {
    lpmii->fType = item.flags & ~(state_bits | MF_POPUP);
    if (lpmii->dwTypeData != nullptr && lpmii->cch > 0) {
      size_t count = std::min<size_t>(item.text.size(), lpmii->cch - 1);
      std::copy_n(item.text.begin(), count, lpmii->dwTypeData);
      lpmii->dwTypeData[count] = 0;
    }
    lpmii->cch = static_cast<UINT>(item.text.size());
  }
  return TRUE;
}

}  // extern "C"
