// The window system's loaders of module resources: strings, menus, bitmaps and dialogs.
#pragma once

#include "platform/types.h"
#include "platform/user_dialogs.h"

// Copies the string into the buffer (cut to cchBufferMax - 1 characters, terminated) and
// returns its length; 0 when the module has no such string.
EXTERN_C int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
EXTERN_C HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName);
EXTERN_C HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
EXTERN_C INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName,
                                        HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
EXTERN_C HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName,
                                        HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define LoadString LoadStringW
#define LoadMenu LoadMenuW
#define LoadBitmap LoadBitmapW
#define DialogBoxParam DialogBoxParamW
#define CreateDialogParam CreateDialogParamW
#define DialogBox(instance, name, parent, procedure) DialogBoxParamW(instance, name, parent, procedure, 0)
#define CreateDialog(instance, name, parent, procedure) \
  CreateDialogParamW(instance, name, parent, procedure, 0)
