// Resources of a module found by type and id (the window system's loaders build on these).
#pragma once

#include "platform/types.h"

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// Types are numbers (RT_...) or names ("REGISTRY", compared without regard to case; "#101" is
// the number 101); ids are numbers. A module without such a resource fails with
// ERROR_RESOURCE_NAME_NOT_FOUND, an unknown module with ERROR_INVALID_HANDLE.
EXTERN_C HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
EXTERN_C HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
EXTERN_C LPVOID WINAPI LockResource(HGLOBAL hResData);
EXTERN_C DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
EXTERN_C BOOL WINAPI FreeResource(HGLOBAL hResData);
#define FindResource FindResourceW
