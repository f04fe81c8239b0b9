// Automation: strings (BSTR), VARIANTs and type libraries.
//
// A BSTR points at the characters of a wide string that carries its byte length in the 4
// bytes before them and ends with a 0 character.
#pragma once

#include <windows.h>

#include "oaidl.h"

// A new BSTR holding a copy of the text; null for a null text or when memory is out.
EXTERN_C BSTR WINAPI SysAllocString(const OLECHAR* sz);
// A new BSTR of `ui` characters, copied from `strIn` (which may hold 0 characters) or left
// zero when it is null; null when memory is out.
EXTERN_C BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// Frees a BSTR made by SysAllocString; null does nothing.
EXTERN_C void WINAPI SysFreeString(BSTR bstr);
// The characters of a BSTR (its stored length, end marks inside included); 0 for null.
EXTERN_C UINT WINAPI SysStringLen(BSTR bstr);

// Empties a VARIANT (VT_EMPTY).
EXTERN_C void WINAPI VariantInit(VARIANTARG* pvarg);
// Frees what a VARIANT owns (its BSTR, or a reference of its interface) and empties it;
// DISP_E_BADVARTYPE for a type a VARIANT cannot hold, E_INVALIDARG for null.
EXTERN_C HRESULT WINAPI VariantClear(VARIANTARG* pvarg);

typedef enum tagREGKIND { REGKIND_DEFAULT, REGKIND_REGISTER, REGKIND_NONE } REGKIND;

// The type library of a module, in the host's text form, from its resource of type "TYPELIB"
// (id 1, or the number after a last backslash: "\Windows\server.dll\2"). A file that is no
// module gives TYPE_E_CANTLOADLIBRARY, a module without the resource TYPE_E_CANTLOADLIBRARY
// too, a resource that does not read as a type library TYPE_E_INVDATAREAD.
//
// The text form, one item a line (blank lines and lines starting with ';' are skipped):
//   library <name> {libid} <major>.<minor> "<description>"
//   interface <name> {iid} [dual]
EXTERN_C HRESULT WINAPI LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);
// Writes HKEY_CLASSES_ROOT\TypeLib\{libid}\<major>.<minor> (the description), its "0\win32"
// (the path), "FLAGS" ("0") and "HELPDIR" (the help folder, or empty). As on the device, no
// keys are written for the interfaces or classes.
EXTERN_C HRESULT WINAPI RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
// Removes that version's key and the library's key once no version is left;
// TYPE_E_REGISTRYACCESS when the version is not registered.
EXTERN_C HRESULT WINAPI UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                                          SYSKIND syskind);
