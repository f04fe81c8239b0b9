// One query at a time: the asking thread holds the lock while it sends the query and
// records the command id it got, so that the answer (which takes the lock) is matched.
#include "phone_radio.h"

#include <host/process_local.h>
#include <ril.h>
#include <string.h>

namespace {

const DWORD kAnswerLimitMs = 5000;

struct Radio {
  HMODULE library;
  HRIL handle;
  PFN_RIL_Deinitialize deinitialize;
  PFN_RIL_GetDevCaps get_caps;
  PFN_RIL_Query get_equipment_state;
  PFN_RIL_Query get_registration;
  PFN_RIL_Query get_user_identity;
  CRITICAL_SECTION lock;
  HANDLE answered;  // auto reset
  HRESULT waiting_for;
  DWORD answer_code;
  BYTE answer[32];
  DWORD answer_size;
};

// Each process has its own link to the radio library.
struct RadioOfProcess {
  Radio radio;
  bool lock_made;
};
ProcessLocal<RadioOfProcess> radio_of_process;

Radio& radio() { return radio_of_process->radio; }

template <class T>
T bind(int ordinal) {
  FARPROC proc = GetProcAddressW(radio().library,
                                 reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(ordinal)));
  return reinterpret_cast<T>(reinterpret_cast<void*>(proc));
}

void on_result(DWORD code, HRESULT command, const void* data, DWORD size, DWORD) {
  EnterCriticalSection(&radio().lock);
  if (command == radio().waiting_for) {
    radio().answer_code = code;
    radio().answer_size = size < sizeof radio().answer ? size : sizeof radio().answer;
    if (data != nullptr) memcpy(radio().answer, data, radio().answer_size);
    radio().waiting_for = 0;
    SetEvent(radio().answered);
  }
  LeaveCriticalSection(&radio().lock);
}

// Sends a query and waits for its answer; false when none came.
template <class Send>
bool ask(Send send) {
  if (radio().handle == nullptr) return false;
  EnterCriticalSection(&radio().lock);
  ResetEvent(radio().answered);
  radio().answer_size = 0;
  HRESULT command = send();
  radio().waiting_for = command > 0 ? command : 0;
  LeaveCriticalSection(&radio().lock);
  if (command <= 0) return false;
  bool answered = WaitForSingleObject(radio().answered, kAnswerLimitMs) == WAIT_OBJECT_0;
  EnterCriticalSection(&radio().lock);
  radio().waiting_for = 0;
  LeaveCriticalSection(&radio().lock);
  return answered;
}

DWORD answer_word() {
  DWORD word = 0;
  if (radio().answer_size >= sizeof word) memcpy(&word, radio().answer, sizeof word);
  return word;
}

}  // namespace

bool radio_is_open() { return radio().handle != nullptr; }

bool radio_open() {
  if (radio().handle != nullptr) return true;
  if (!radio_of_process->lock_made) {
    InitializeCriticalSection(&radio().lock);
    radio_of_process->lock_made = true;
  }
  radio().library = LoadLibraryW(TEXT("ril.dll"));
  if (radio().library == nullptr) return false;
  auto initialize = bind<PFN_RIL_Initialize>(RIL_ORDINAL_INITIALIZE);
  radio().deinitialize = bind<PFN_RIL_Deinitialize>(RIL_ORDINAL_DEINITIALIZE);
  radio().get_caps = bind<PFN_RIL_GetDevCaps>(RIL_ORDINAL_GETDEVCAPS);
  radio().get_equipment_state = bind<PFN_RIL_Query>(RIL_ORDINAL_GETEQUIPMENTSTATE);
  radio().get_registration = bind<PFN_RIL_Query>(RIL_ORDINAL_GETREGISTRATIONSTATUS);
  radio().get_user_identity = bind<PFN_RIL_Query>(RIL_ORDINAL_GETUSERIDENTITY);
  radio().answered = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HRIL handle = nullptr;
  if (initialize == nullptr || radio().deinitialize == nullptr || radio().get_caps == nullptr ||
      radio().get_equipment_state == nullptr || radio().get_registration == nullptr ||
      radio().get_user_identity == nullptr || radio().answered == nullptr ||
      FAILED(initialize(1, on_result, nullptr, 0, 0, &handle))) {
    if (radio().answered != nullptr) CloseHandle(radio().answered);
    FreeLibrary(radio().library);
    radio().library = nullptr;
    radio().answered = nullptr;
    return false;
  }
  radio().handle = handle;
  return true;
}

void radio_close() {
  if (radio().handle == nullptr) return;
  radio().deinitialize(radio().handle);
  radio().handle = nullptr;
  CloseHandle(radio().answered);
  radio().answered = nullptr;
  FreeLibrary(radio().library);
  radio().library = nullptr;
}

bool radio_query_capabilities() {
  return ask([] { return radio().get_caps(radio().handle, RIL_CAPSTYPE_EQUIPMENTSTATES); }) &&
         radio().answer_code == RIL_RESULT_OK;
}

LONG radio_query_radio_support() {
  if (!ask([] { return radio().get_equipment_state(radio().handle); }) ||
      radio().answer_code != RIL_RESULT_OK || radio().answer_size < sizeof(RILEQUIPMENTSTATE))
    return -1;
  RILEQUIPMENTSTATE state;
  memcpy(&state, radio().answer, sizeof state);
  return (state.dwParams & RIL_PARAM_EQUIPMENTSTATE_RADIOSUPPORT) != 0
             ? LONG(state.dwRadioSupport)
             : -1;
}

LONG radio_query_registration() {
  if (!ask([] { return radio().get_registration(radio().handle); }) ||
      radio().answer_code != RIL_RESULT_OK)
    return -1;
  return LONG(answer_word());
}

HRESULT radio_query_sim() {
  if (!ask([] { return radio().get_user_identity(radio().handle); })) return E_FAIL;
  if (radio().answer_code == RIL_RESULT_OK) return S_OK;
  return radio().answer_size >= sizeof(DWORD) ? HRESULT(answer_word()) : E_FAIL;
}
