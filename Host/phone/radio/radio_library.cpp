// The radio library over the phone model: each query takes the model's answer at once and
// queues it; the instance's own thread hands the answers to the result callback in order.
#include <host/phone_model.h>
#include <ril.h>
#include <windows.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

namespace {

struct Answer {
  DWORD code;
  HRESULT command;
  std::vector<BYTE> data;
};

struct Instance {
  RILRESULTCALLBACK on_result = nullptr;
  DWORD param = 0;
  HANDLE thread = nullptr;
  DWORD thread_id = 0;
  HANDLE wake = nullptr;  // auto-reset: answers queued or stopping
  std::mutex lock;
  std::deque<Answer> answers;
  bool stopping = false;
  HRESULT next_command = 1;
};

std::mutex& instances_lock() {
  static std::mutex lock;
  return lock;
}

std::set<Instance*>& instances() {
  static std::set<Instance*> live;
  return live;
}

DWORD WINAPI deliver_answers(LPVOID context) {
  auto* instance = static_cast<Instance*>(context);
  for (;;) {
    WaitForSingleObject(instance->wake, INFINITE);
    for (;;) {
      Answer answer;
      {
        std::lock_guard hold(instance->lock);
        if (instance->stopping) return 0;
        if (instance->answers.empty()) break;
        answer = std::move(instance->answers.front());
        instance->answers.pop_front();
      }
      if (instance->on_result != nullptr)
        instance->on_result(answer.code, answer.command, answer.data.data(),
                            static_cast<DWORD>(answer.data.size()), instance->param);
    }
  }
}

Instance* live_instance(HRIL handle) {
  auto* instance = reinterpret_cast<Instance*>(handle);
  std::lock_guard hold(instances_lock());
  return instances().count(instance) != 0 ? instance : nullptr;
}

template <class T>
std::vector<BYTE> bytes_of(const T& value) {
  std::vector<BYTE> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

// Queues one answer; the command id, or RIL_E_INVALIDHANDLE.
HRESULT queue_answer(HRIL handle, DWORD code, std::vector<BYTE> data) {
  Instance* instance = live_instance(handle);
  if (instance == nullptr) return RIL_E_INVALIDHANDLE;
  HRESULT command;
  {
    std::lock_guard hold(instance->lock);
    command = instance->next_command++;
    instance->answers.push_back({code, command, std::move(data)});
  }
  SetEvent(instance->wake);
  return command;
}

HRESULT queue_error(HRIL handle, HRESULT error) {
  return queue_answer(handle, RIL_RESULT_ERROR, bytes_of(error));
}

}  // namespace

extern "C" {

HRESULT RIL_Initialize(DWORD dwIndex, RILRESULTCALLBACK pfnResult, RILNOTIFYCALLBACK, DWORD,
                       DWORD dwParam, LPHRIL lphRil) {
  if (dwIndex != 1 || lphRil == nullptr) return E_INVALIDARG;
  auto* instance = new Instance;
  instance->on_result = pfnResult;
  instance->param = dwParam;
  instance->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  instance->thread = CreateThread(nullptr, 0, deliver_answers, instance, 0, &instance->thread_id);
  if (instance->wake == nullptr || instance->thread == nullptr) {
    if (instance->wake != nullptr) CloseHandle(instance->wake);
    delete instance;
    return E_OUTOFMEMORY;
  }
  {
    std::lock_guard hold(instances_lock());
    instances().insert(instance);
  }
  *lphRil = reinterpret_cast<HRIL>(instance);
  return S_OK;
}

HRESULT RIL_Deinitialize(HRIL hRil) {
  auto* instance = reinterpret_cast<Instance*>(hRil);
  {
    std::lock_guard hold(instances_lock());
    if (instances().erase(instance) == 0) return RIL_E_INVALIDHANDLE;
  }
  {
    std::lock_guard hold(instance->lock);
    instance->stopping = true;
  }
  SetEvent(instance->wake);
  // From inside a result callback the thread cannot be waited for; it ends on its return.
  if (GetCurrentThreadId() != instance->thread_id) {
    WaitForSingleObject(instance->thread, INFINITE);
    CloseHandle(instance->thread);
    CloseHandle(instance->wake);
    delete instance;
  }
  return S_OK;
}

HRESULT RIL_GetDevCaps(HRIL hRil, DWORD dwCapsType) {
  if (dwCapsType != RIL_CAPSTYPE_EQUIPMENTSTATES) return queue_error(hRil, E_INVALIDARG);
  const DWORD caps = RIL_CAPS_EQSTATE_MINIMUM | RIL_CAPS_EQSTATE_FULL;
  return queue_answer(hRil, RIL_RESULT_OK, bytes_of(caps));
}

HRESULT RIL_GetEquipmentState(HRIL hRil) {
  const host::phone::RadioState radio = host::phone::radio_state();
  RILEQUIPMENTSTATE state = {};
  state.cbSize = sizeof state;
  state.dwParams = RIL_PARAM_EQUIPMENTSTATE_ALL;
  state.dwRadioSupport = radio.radio_on ? RIL_RADIOSUPPORT_ON : RIL_RADIOSUPPORT_OFF;
  state.dwEqState = radio.radio_on ? RIL_EQSTATE_FULL : RIL_EQSTATE_MINIMUM;
  if (radio.radio_on) {
    state.dwReadyState = RIL_READYSTATE_INITIALIZED;
    if (radio.sim != host::phone::SimState::missing) state.dwReadyState |= RIL_READYSTATE_SIM;
    if (radio.sim == host::phone::SimState::present)
      state.dwReadyState |= RIL_READYSTATE_SMS | RIL_READYSTATE_UNLOCKED;
  }
  return queue_answer(hRil, RIL_RESULT_OK, bytes_of(state));
}

HRESULT RIL_GetRegistrationStatus(HRIL hRil) {
  const host::phone::RadioState radio = host::phone::radio_state();
  if (!radio.radio_on) return queue_error(hRil, RIL_E_RADIOOFF);
  return queue_answer(hRil, RIL_RESULT_OK, bytes_of(radio.registration));
}

HRESULT RIL_GetUserIdentity(HRIL hRil) {
  const host::phone::RadioState radio = host::phone::radio_state();
  if (!radio.radio_on) return queue_error(hRil, RIL_E_RADIOOFF);
  if (radio.sim == host::phone::SimState::missing) return queue_error(hRil, RIL_E_SIMNOTINSERTED);
  if (radio.sim == host::phone::SimState::locked) return queue_error(hRil, RIL_E_SIMPINREQUIRED);
  char identity[MAXLENGTH_USERID] = "001010123456789";
  return queue_answer(hRil, RIL_RESULT_OK, std::vector<BYTE>(identity, identity + sizeof identity));
}

}  // extern "C"
