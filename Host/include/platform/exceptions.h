// What an exception filter is given: the exception's record and the device's (ARM) register
// context. On the host, guarded sections fill them from the fault they caught.
#pragma once

#include "platform/types.h"

#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_MAXIMUM_PARAMETERS 15
#define EXCEPTION_NONCONTINUABLE 0x1

typedef struct _EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  struct _EXCEPTION_RECORD* ExceptionRecord;
  PVOID ExceptionAddress;
  DWORD NumberParameters;
  // For an access violation: [0] 0 read, 1 write; [1] the address touched.
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;
static_assert(sizeof(EXCEPTION_RECORD) == 80, "EXCEPTION_RECORD layout");

typedef struct _CONTEXT {
  ULONG ContextFlags;
  ULONG R0, R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11, R12;
  ULONG Sp;
  ULONG Lr;
  ULONG Pc;
  ULONG Psr;
} CONTEXT, *PCONTEXT;
static_assert(sizeof(CONTEXT) == 72, "CONTEXT layout");

typedef struct _EXCEPTION_POINTERS {
  PEXCEPTION_RECORD ExceptionRecord;
  PCONTEXT ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS, *LPEXCEPTION_POINTERS;
