// Line applications, open lines and their message queues: lineInitializeEx, lineShutdown,
// lineOpen, lineClose, lineSetStatusMessages, lineGetMessage, and the posting of messages.
#include "kernel/internal/call_trace.h"
#include <windows.h>

#include "phone/internal/phone_world.h"

namespace host::phone {
namespace {

DWORD key_of(const void* handle) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(handle)); }

template <class T>
T handle_of(DWORD key) {
  return reinterpret_cast<T>(static_cast<uintptr_t>(key));
}

void post(DWORD line_key, DWORD device_handle, DWORD message, DWORD_PTR param1,
          DWORD_PTR param2, DWORD_PTR param3) {
  PhoneWorld& w = world();
  const OpenLine& line = w.lines.at(line_key);
  auto app = w.apps.find(line.app);
  if (app == w.apps.end()) return;
  app->second.queue->messages.push_back(
      {device_handle, message, line.callback_instance, param1, param2, param3});
  app->second.queue->wake_waiters();
}

// The handle a line holds for `call`, 0 when it has none.
DWORD call_handle_on(DWORD line, CallId call) {
  for (const auto& [key, handle] : world().call_handles)
    if (handle.line == line && handle.call == call) return key;
  return 0;
}

}  // namespace

PhoneWorld& world() {
  static auto* phone = [] {
    auto* w = new PhoneWorld;
    set_boot_state(*w);
    return w;
  }();
  return *phone;
}

DWORD new_handle() { return ++world().next_handle; }

void post_device_state(DWORD device, DWORD state, DWORD_PTR param2, DWORD_PTR param3) {
  for (const auto& [key, line] : world().lines) {
    if (line.device != device) continue;
    if ((line.status_mask & state) == 0 && state != LINEDEVSTATE_REINIT) continue;
    post(key, key, LINE_LINEDEVSTATE, state, param2, param3);
  }
}

void post_new_call(CallId call) {
  PhoneWorld& w = world();
  const DWORD device = w.calls.at(call).device;
  std::vector<DWORD> keys;
  for (const auto& [key, line] : w.lines)
    if (line.device == device && (line.privileges & ~LINECALLPRIVILEGE_NONE) != 0)
      keys.push_back(key);
  for (DWORD key : keys) {
    DWORD handle = new_handle();
    w.call_handles[handle] = {key, call};
    DWORD privilege = (w.lines[key].privileges & LINECALLPRIVILEGE_OWNER) != 0
                          ? LINECALLPRIVILEGE_OWNER
                          : LINECALLPRIVILEGE_MONITOR;
    post(key, key, LINE_APPNEWCALL, 0, handle, privilege);
  }
}

void post_call_state(CallId call, DWORD state) {
  for (const auto& [key, line] : world().lines) {
    DWORD handle = call_handle_on(key, call);
    if (handle != 0) post(key, handle, LINE_CALLSTATE, state, 0, 0);
  }
}

void post_call_info(CallId call, DWORD changed) {
  for (const auto& [key, line] : world().lines) {
    DWORD handle = call_handle_on(key, call);
    if (handle != 0) post(key, handle, LINE_CALLINFO, changed, 0, 0);
  }
}

void forget_line(DWORD line) {
  auto& handles = world().call_handles;
  for (auto it = handles.begin(); it != handles.end();)
    it = it->second.line == line ? handles.erase(it) : std::next(it);
}

}  // namespace host::phone

using namespace host::phone;

extern "C" {

LONG WINAPI lineInitializeEx(LPHLINEAPP lphLineApp, HINSTANCE, LINECALLBACK, LPCWSTR,
                             LPDWORD lpdwNumDevs, LPDWORD lpdwAPIVersion,
                             LPLINEINITIALIZEEXPARAMS params) {
  host::trace_call("lineInitializeEx");
  if (lphLineApp == nullptr || lpdwNumDevs == nullptr || lpdwAPIVersion == nullptr ||
      params == nullptr)
    return LINEERR_INVALPOINTER;
  if (params->dwTotalSize < sizeof(LINEINITIALIZEEXPARAMS)) return LINEERR_STRUCTURETOOSMALL;
  if (params->dwOptions != LINEINITIALIZEEXOPTION_USEEVENT) return LINEERR_INVALPARAM;
  if (*lpdwAPIVersion < 0x00010003) return LINEERR_INCOMPATIBLEAPIVERSION;
  auto queue = std::make_shared<MessageQueue>();
  HANDLE event = host::handle_insert(queue);
  std::lock_guard guard(host::kernel_lock());
  DWORD key = new_handle();
  world().apps[key] = {queue, event};
  *lphLineApp = handle_of<HLINEAPP>(key);
  *lpdwNumDevs = static_cast<DWORD>(world().devices.size());
  *lpdwAPIVersion = TAPI_CURRENT_VERSION;
  params->dwNeededSize = params->dwUsedSize = sizeof(LINEINITIALIZEEXPARAMS);
  params->Handles.hEvent = event;
  return 0;
}

LONG WINAPI lineShutdown(HLINEAPP hLineApp) {
  host::trace_call("lineShutdown");
  HANDLE event = nullptr;
  {
    std::lock_guard guard(host::kernel_lock());
    PhoneWorld& w = world();
    auto app = w.apps.find(key_of(hLineApp));
    if (app == w.apps.end()) return LINEERR_INVALAPPHANDLE;
    for (auto it = w.lines.begin(); it != w.lines.end();) {
      if (it->second.app != app->first) {
        ++it;
        continue;
      }
      forget_line(it->first);
      it = w.lines.erase(it);
    }
    event = app->second.event;
    w.apps.erase(app);
  }
  CloseHandle(event);
  return 0;
}

LONG WINAPI lineOpen(HLINEAPP hLineApp, DWORD dwDeviceID, LPHLINE lphLine, DWORD dwAPIVersion,
                     DWORD, DWORD_PTR dwCallbackInstance, DWORD dwPrivileges,
                     DWORD dwMediaModes, LPVOID) {
  if (lphLine == nullptr) return LINEERR_INVALPOINTER;
  std::lock_guard guard(host::kernel_lock());
  PhoneWorld& w = world();
  if (w.apps.count(key_of(hLineApp)) == 0) return LINEERR_INVALAPPHANDLE;
  if (dwDeviceID >= w.devices.size()) return LINEERR_BADDEVICEID;
  if (dwAPIVersion < 0x00010003 || dwAPIVersion > TAPI_CURRENT_VERSION)
    return LINEERR_INCOMPATIBLEAPIVERSION;
  const DWORD known = LINECALLPRIVILEGE_NONE | LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER;
  if (dwPrivileges == 0 || (dwPrivileges & ~known) != 0) return LINEERR_INVALPRIVSELECT;
  if ((dwPrivileges & LINECALLPRIVILEGE_OWNER) != 0 &&
      (dwMediaModes & w.devices[dwDeviceID].media_modes) == 0)
    return LINEERR_INVALMEDIAMODE;
  DWORD key = new_handle();
  w.lines[key] = {key_of(hLineApp), dwDeviceID, dwCallbackInstance, dwPrivileges, 0};
  *lphLine = handle_of<HLINE>(key);
  return 0;
}

LONG WINAPI lineClose(HLINE hLine) {
  std::lock_guard guard(host::kernel_lock());
  PhoneWorld& w = world();
  if (w.lines.erase(key_of(hLine)) == 0) return LINEERR_INVALLINEHANDLE;
  forget_line(key_of(hLine));
  return 0;
}

LONG WINAPI lineSetStatusMessages(HLINE hLine, DWORD dwLineStates, DWORD) {
  std::lock_guard guard(host::kernel_lock());
  auto line = world().lines.find(key_of(hLine));
  if (line == world().lines.end()) return LINEERR_INVALLINEHANDLE;
  if ((dwLineStates & ~DWORD(LINEDEVSTATE_ALL)) != 0) return LINEERR_INVALPARAM;
  line->second.status_mask = dwLineStates;
  return 0;
}

LONG WINAPI lineGetMessage(HLINEAPP hLineApp, LPLINEMESSAGE lpMessage, DWORD dwTimeout) {
  if (lpMessage == nullptr) return LINEERR_INVALPOINTER;
  host::KernelGuard guard(host::kernel_lock());
  auto app = world().apps.find(key_of(hLineApp));
  if (app == world().apps.end()) return LINEERR_INVALAPPHANDLE;
  std::shared_ptr<MessageQueue> queue = app->second.queue;
  host::KernelObject* objects[] = {queue.get()};
  if (host::wait_for_objects_locked(guard, objects, false, dwTimeout) != WAIT_OBJECT_0 ||
      queue->messages.empty())
    return LINEERR_OPERATIONFAILED;
  *lpMessage = queue->messages.front();
  queue->messages.pop_front();
  return 0;
}

}  // extern "C"
