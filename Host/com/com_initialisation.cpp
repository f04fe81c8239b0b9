// CoInitializeEx and CoUninitialize: each thread counts its initialisations.
#include "kernel/internal/call_trace.h"
#include <host/com_switches.h>
#include <objbase.h>

#include <mutex>

namespace host {
namespace {

thread_local int thread_initialisations = 0;

struct FailureSwitch {
  std::mutex lock;
  int count = 0;
  HRESULT error = E_FAIL;
};

FailureSwitch& failure_switch() {
  static auto* failures = new FailureSwitch;
  return *failures;
}

// The error of a failure the switch asks for, or S_OK.
HRESULT take_switched_failure() {
  FailureSwitch& failures = failure_switch();
  std::lock_guard hold(failures.lock);
  if (failures.count == 0) return S_OK;
  --failures.count;
  return failures.error;
}

}  // namespace

void fail_next_com_initialisations(int count, HRESULT error) {
  std::lock_guard hold(failure_switch().lock);
  failure_switch().count = count;
  failure_switch().error = error;
}

}  // namespace host

extern "C" HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD) {
  host::trace_call("CoInitializeEx");
  if (pvReserved != nullptr) return E_INVALIDARG;
  HRESULT failure = host::take_switched_failure();
  if (failure != S_OK) return failure;
  return host::thread_initialisations++ == 0 ? S_OK : S_FALSE;
}

extern "C" void WINAPI CoUninitialize(void) {
  if (host::thread_initialisations > 0) --host::thread_initialisations;
}
