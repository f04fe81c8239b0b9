// Version resources of program files: the fixed part, the translation table and string values.
#pragma once

#include "platform/types.h"

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO layout");

// The size of the file's version resource; 0 with ERROR_RESOURCE_DATA_NOT_FOUND when it has none.
EXTERN_C DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
// Copies the resource into lpData (dwLen bytes at least the size above).
EXTERN_C BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen,
                                         LPVOID lpData);
// "\" gives the fixed part (52 bytes), "\VarFileInfo\Translation" the pairs of language and
// code page (4 bytes each), "\StringFileInfo\llllcccc\Name" a string (length in characters with
// its terminator). FALSE when the value is absent.
EXTERN_C BOOL WINAPI VerQueryValueW(const void* pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer,
                                    UINT* puLen);
#define GetFileVersionInfoSize GetFileVersionInfoSizeW
#define GetFileVersionInfo GetFileVersionInfoW
#define VerQueryValue VerQueryValueW
