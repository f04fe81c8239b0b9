// Automation strings: a BSTR points at the characters of a wide string that carries its byte
// length in the 4 bytes before them and ends with a 0 character.
#pragma once

#include <windows.h>

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;

// A new BSTR holding a copy of the text; null for a null text or when memory is out.
EXTERN_C BSTR WINAPI SysAllocString(const OLECHAR* sz);
// Frees a BSTR made by SysAllocString; null does nothing.
EXTERN_C void WINAPI SysFreeString(BSTR bstr);
