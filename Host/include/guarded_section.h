// Guarded sections: the host's stand-in for the platform's structured exception handling.
//
// A guarded call runs a function; when the function faults (an access violation, an integer
// division by zero, an illegal instruction, a stack overflow) the call returns FALSE and
// describes the fault with the platform's exception code and addresses, and the program goes
// on after the call. Guards nest (the innermost one active on the thread takes the fault) and
// work on every thread at once. A fault outside any guard keeps the default behaviour.
//
//   GUARDED_FAULT fault;
//   DWORD word = 0;
//   if (!host::guarded([&] { word = *address; }, &fault))
//     log_fault(fault.code, fault.data_address);
//
// The guarded code is system code that throws no exceptions. A fault leaves the guarded
// function at once: objects with destructors created inside it are not destroyed and locks
// taken inside it stay taken, so keep the guarded part small (a read, a call through a
// pointer) and keep owners of resources outside it.
#pragma once

#include <windows.h>

#ifndef EXCEPTION_DATATYPE_MISALIGNMENT
#define EXCEPTION_DATATYPE_MISALIGNMENT ((DWORD)0x80000002L)
#endif
#ifndef EXCEPTION_BREAKPOINT
#define EXCEPTION_BREAKPOINT ((DWORD)0x80000003L)
#endif
#ifndef EXCEPTION_SINGLE_STEP
#define EXCEPTION_SINGLE_STEP ((DWORD)0x80000004L)
#endif
#ifndef EXCEPTION_ACCESS_VIOLATION
#define EXCEPTION_ACCESS_VIOLATION ((DWORD)0xC0000005L)
#endif
#ifndef EXCEPTION_IN_PAGE_ERROR
#define EXCEPTION_IN_PAGE_ERROR ((DWORD)0xC0000006L)
#endif
#ifndef EXCEPTION_ILLEGAL_INSTRUCTION
#define EXCEPTION_ILLEGAL_INSTRUCTION ((DWORD)0xC000001DL)
#endif
#ifndef EXCEPTION_NONCONTINUABLE_EXCEPTION
#define EXCEPTION_NONCONTINUABLE_EXCEPTION ((DWORD)0xC0000025L)
#endif
#ifndef EXCEPTION_ARRAY_BOUNDS_EXCEEDED
#define EXCEPTION_ARRAY_BOUNDS_EXCEEDED ((DWORD)0xC000008CL)
#endif
#ifndef EXCEPTION_FLT_DENORMAL_OPERAND
#define EXCEPTION_FLT_DENORMAL_OPERAND ((DWORD)0xC000008DL)
#endif
#ifndef EXCEPTION_FLT_DIVIDE_BY_ZERO
#define EXCEPTION_FLT_DIVIDE_BY_ZERO ((DWORD)0xC000008EL)
#endif
#ifndef EXCEPTION_FLT_INEXACT_RESULT
#define EXCEPTION_FLT_INEXACT_RESULT ((DWORD)0xC000008FL)
#endif
#ifndef EXCEPTION_FLT_INVALID_OPERATION
#define EXCEPTION_FLT_INVALID_OPERATION ((DWORD)0xC0000090L)
#endif
#ifndef EXCEPTION_FLT_OVERFLOW
#define EXCEPTION_FLT_OVERFLOW ((DWORD)0xC0000091L)
#endif
#ifndef EXCEPTION_FLT_STACK_CHECK
#define EXCEPTION_FLT_STACK_CHECK ((DWORD)0xC0000092L)
#endif
#ifndef EXCEPTION_FLT_UNDERFLOW
#define EXCEPTION_FLT_UNDERFLOW ((DWORD)0xC0000093L)
#endif
#ifndef EXCEPTION_INT_DIVIDE_BY_ZERO
#define EXCEPTION_INT_DIVIDE_BY_ZERO ((DWORD)0xC0000094L)
#endif
#ifndef EXCEPTION_INT_OVERFLOW
#define EXCEPTION_INT_OVERFLOW ((DWORD)0xC0000095L)
#endif
#ifndef EXCEPTION_PRIV_INSTRUCTION
#define EXCEPTION_PRIV_INSTRUCTION ((DWORD)0xC0000096L)
#endif
#ifndef EXCEPTION_STACK_OVERFLOW
#define EXCEPTION_STACK_OVERFLOW ((DWORD)0xC00000FDL)
#endif

// How an access violation touched its address (the platform's first exception parameter).
#define GUARDED_ACCESS_READ 0
#define GUARDED_ACCESS_WRITE 1
#define GUARDED_ACCESS_EXECUTE 8

typedef struct _GUARDED_FAULT {
  DWORD code;                 // EXCEPTION_ACCESS_VIOLATION, EXCEPTION_INT_DIVIDE_BY_ZERO, ...
  DWORD access;               // for an access violation: GUARDED_ACCESS_*; otherwise 0
  void* data_address;         // for an access violation: the address that faulted; otherwise NULL
  void* instruction_address;  // the faulting instruction
} GUARDED_FAULT;

// Runs fn(context). TRUE when it returned normally; FALSE when it faulted, with *fault
// (when given) describing the fault.
EXTERN_C BOOL host_guarded_call(void (*fn)(void*), void* context, GUARDED_FAULT* fault);

#ifdef __cplusplus
#include <type_traits>

namespace host {

// Runs body() under a guard; true when it returned normally. body must not throw: an
// exception leaving it ends the program.
template <class Body>
bool guarded(Body&& body, GUARDED_FAULT* fault = nullptr) {
  using BodyType = std::remove_reference_t<Body>;
  auto thunk = [](void* context) noexcept { (*static_cast<BodyType*>(context))(); };
  return host_guarded_call(thunk, const_cast<void*>(static_cast<const void*>(&body)), fault) !=
         FALSE;
}

}  // namespace host
#endif
