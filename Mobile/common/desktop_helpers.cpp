#include "desktop_helpers.h"

#include <shlobj.h>
#include <wchar.h>

namespace {

// Asks for one item's information; the structure's mask says what.
bool item_info(HMENU menu, UINT item, BOOL by_position, UINT mask, MENUITEMINFOW& info) {
  info = MENUITEMINFOW{};
  info.cbSize = sizeof(info);
  info.fMask = mask;
  return GetMenuItemInfoW(menu, item, by_position, &info) != FALSE;
}

// 1970-01-01 00:00 in 100-ns units since 1601-01-01.
constexpr ULONGLONG unix_epoch = 116444736000000000ULL;

}  // namespace

HWND ce_GetTopWindow(HWND window) { return GetWindow(window, GW_CHILD); }

int ce_GetMenuItemCount(HMENU menu) {
  MENUITEMINFOW info;
  int count = 0;
  while (count < 256 && item_info(menu, count, TRUE, MIIM_STATE, info)) ++count;
  return count;
}

int ce_GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags) {
  MENUITEMINFOW info;
  if (!item_info(menu, 0, TRUE, MIIM_STATE, info)) return 0;
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  info = MENUITEMINFOW{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_TYPE;
  info.dwTypeData = buffer;
  info.cch = UINT(size);
  if (!GetMenuItemInfoW(menu, item, (flags & MF_BYPOSITION) != 0, &info)) return 0;
  if (info.fType & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) return 0;
  return int(wcslen(buffer));
}

UINT ce_GetMenuState(HMENU menu, UINT item, UINT flags) {
  MENUITEMINFOW info;
  if (!item_info(menu, item, (flags & MF_BYPOSITION) != 0, MIIM_STATE, info)) return 0xFFFFFFFF;
  return info.fState;
}

HFONT ce_CreateFont(int height, int width, int escapement, int orientation, int weight,
                    DWORD italic, DWORD underline, DWORD strike_out, DWORD character_set,
                    DWORD output_precision, DWORD clip_precision, DWORD quality,
                    DWORD pitch_and_family, LPCWSTR face_name) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = BYTE(italic);
  font.lfUnderline = BYTE(underline);
  font.lfStrikeOut = BYTE(strike_out);
  font.lfCharSet = BYTE(character_set);
  font.lfOutPrecision = BYTE(output_precision);
  font.lfClipPrecision = BYTE(clip_precision);
  font.lfQuality = BYTE(quality);
  font.lfPitchAndFamily = BYTE(pitch_and_family);
  if (face_name) wcsncpy(font.lfFaceName, face_name, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

HANDLE ce_OpenSemaphore(DWORD, BOOL, LPCWSTR name) {
  SetLastError(ERROR_SUCCESS);
  HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, name);
  if (semaphore && GetLastError() == ERROR_ALREADY_EXISTS) return semaphore;
  if (semaphore) CloseHandle(semaphore);
  SetLastError(ERROR_SEM_NOT_FOUND);
  return nullptr;
}

DWORD ce_GetTickCount() { return GetTickCount(); }

DWORD SecondsSince1970(DWORD* out) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME file_time;
  SystemTimeToFileTime(&now, &file_time);
  ULONGLONG units = (ULONGLONG(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
  DWORD seconds = DWORD((units - unix_epoch) / 10000000ULL);
  if (out) *out = seconds;
  return seconds;
}

UINT ce_GetWindowsDirectory(LPWSTR buffer, UINT size) {
  WCHAR folder[MAX_PATH] = {};
  if (buffer == nullptr || !SHGetSpecialFolderPath(nullptr, folder, CSIDL_WINDOWS, FALSE))
    return 0;
  if (wcslen(folder) <= size) wcscpy(buffer, folder);
  return static_cast<UINT>(wcslen(buffer));
}
