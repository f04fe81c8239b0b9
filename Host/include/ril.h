// The radio library (ril.dll): the phone's radio behind an instance handle. Queries answer
// at once with a command id (a positive HRESULT) or an error (negative); their results come
// later through the instance's result callback, on the library's own thread, in the order
// the queries were made. The system binds these functions by ordinal (ril.exports).
#pragma once

#include "platform/types.h"

DECLARE_HANDLE(HRIL);
typedef HRIL* LPHRIL;

// Result codes of the result callback (dwCode).
#define RIL_RESULT_OK 0x00000001
#define RIL_RESULT_ERROR 0x00000003  // lpData points to the HRESULT of the failure

// Errors (immediate or in an error result).
#define RIL_E_SIMNOTINSERTED ((HRESULT)0x88000064)
#define RIL_E_SIMPINREQUIRED ((HRESULT)0x88000066)
#define RIL_E_RADIOOFF ((HRESULT)0x88000070)
#define RIL_E_INVALIDHANDLE ((HRESULT)0x80070006)

// Radio support in the equipment state.
#define RIL_RADIOSUPPORT_UNKNOWN 0x00000000
#define RIL_RADIOSUPPORT_OFF 0x00000001
#define RIL_RADIOSUPPORT_ON 0x00000002

#define RIL_EQSTATE_MINIMUM 0x00000001
#define RIL_EQSTATE_FULL 0x00000002

#define RIL_READYSTATE_INITIALIZED 0x00000001
#define RIL_READYSTATE_SIM 0x00000002
#define RIL_READYSTATE_SMS 0x00000004
#define RIL_READYSTATE_UNLOCKED 0x00000008

#define RIL_PARAM_EQUIPMENTSTATE_RADIOSUPPORT 0x00000001
#define RIL_PARAM_EQUIPMENTSTATE_EQSTATE 0x00000002
#define RIL_PARAM_EQUIPMENTSTATE_READYSTATE 0x00000004
#define RIL_PARAM_EQUIPMENTSTATE_ALL 0x00000007

// Registration status (the result of RIL_GetRegistrationStatus is one DWORD).
#define RIL_REGSTAT_UNKNOWN 0x00000000
#define RIL_REGSTAT_UNREGISTERED 0x00000001
#define RIL_REGSTAT_HOME 0x00000002
#define RIL_REGSTAT_ATTEMPTING 0x00000003
#define RIL_REGSTAT_DENIED 0x00000004
#define RIL_REGSTAT_ROAMING 0x00000005

// Capability kinds for RIL_GetDevCaps; the result is one DWORD of RIL_CAPS_* bits.
#define RIL_CAPSTYPE_EQUIPMENTSTATES 0x00000001
#define RIL_CAPS_EQSTATE_MINIMUM 0x00000001
#define RIL_CAPS_EQSTATE_FULL 0x00000002

typedef struct rilequipmentstate_tag {
  DWORD cbSize;
  DWORD dwParams;        // RIL_PARAM_EQUIPMENTSTATE_*: which members are valid
  DWORD dwRadioSupport;  // RIL_RADIOSUPPORT_*
  DWORD dwEqState;       // RIL_EQSTATE_*
  DWORD dwReadyState;    // RIL_READYSTATE_* bits
} RILEQUIPMENTSTATE, *LPRILEQUIPMENTSTATE;
static_assert(sizeof(RILEQUIPMENTSTATE) == 20, "RILEQUIPMENTSTATE layout");

// The SIM's subscriber identity (RIL_GetUserIdentity), a zero-terminated 8-bit text.
#define MAXLENGTH_USERID 16

typedef void (*RILRESULTCALLBACK)(DWORD dwCode, HRESULT hrCmdID, const void* lpData,
                                  DWORD cbData, DWORD dwParam);
typedef void (*RILNOTIFYCALLBACK)(DWORD dwCode, const void* lpData, DWORD cbData,
                                  DWORD dwParam);

// Ordinals of the library's export list.
#define RIL_ORDINAL_INITIALIZE 1
#define RIL_ORDINAL_DEINITIALIZE 2
#define RIL_ORDINAL_GETDEVCAPS 3
#define RIL_ORDINAL_GETEQUIPMENTSTATE 4
#define RIL_ORDINAL_GETREGISTRATIONSTATUS 5
#define RIL_ORDINAL_GETUSERIDENTITY 6

typedef HRESULT (*PFN_RIL_Initialize)(DWORD dwIndex, RILRESULTCALLBACK pfnResult,
                                      RILNOTIFYCALLBACK pfnNotify, DWORD dwNotificationClasses,
                                      DWORD dwParam, LPHRIL lphRil);
typedef HRESULT (*PFN_RIL_Deinitialize)(HRIL hRil);
typedef HRESULT (*PFN_RIL_GetDevCaps)(HRIL hRil, DWORD dwCapsType);
typedef HRESULT (*PFN_RIL_Query)(HRIL hRil);

// Opens instance dwIndex (1, the only radio); S_OK and *lphRil, or E_INVALIDARG.
EXTERN_C HRESULT RIL_Initialize(DWORD dwIndex, RILRESULTCALLBACK pfnResult,
                                RILNOTIFYCALLBACK pfnNotify, DWORD dwNotificationClasses,
                                DWORD dwParam, LPHRIL lphRil);
// Closes the instance; results still queued are dropped.
EXTERN_C HRESULT RIL_Deinitialize(HRIL hRil);
EXTERN_C HRESULT RIL_GetDevCaps(HRIL hRil, DWORD dwCapsType);
// Results: a RILEQUIPMENTSTATE; a DWORD registration status; the SIM's identity (an error
// result with RIL_E_SIMNOTINSERTED or RIL_E_SIMPINREQUIRED when the SIM cannot answer).
EXTERN_C HRESULT RIL_GetEquipmentState(HRIL hRil);
EXTERN_C HRESULT RIL_GetRegistrationStatus(HRIL hRil);
EXTERN_C HRESULT RIL_GetUserIdentity(HRIL hRil);
