// Result codes of self-registering servers and of connection points.
#pragma once

#include "ocidl.h"
#include "oleidl.h"

#define SELFREG_E_TYPELIB ((HRESULT)0x80040200L)
#define SELFREG_E_CLASS ((HRESULT)0x80040201L)
#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200L)
#define CONNECT_E_ADVISELIMIT ((HRESULT)0x80040201L)
#define CONNECT_E_CANNOTCONNECT ((HRESULT)0x80040202L)

EXTERN_C HRESULT WINAPI DllRegisterServer(void);
EXTERN_C HRESULT WINAPI DllUnregisterServer(void);
