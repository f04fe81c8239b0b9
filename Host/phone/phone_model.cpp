// The scripted phone: each change updates the model, posts the line messages it causes and
// rewrites the state values.
#include <host/phone_model.h>
#include <ril.h>

#include "phone/internal/phone_world.h"

namespace host::phone {
namespace {

constexpr DWORD kRingModeNormal = 1;

// Runs `change` under the kernel lock, then writes the state values it leaves.
template <class Change>
auto change_model(Change&& change) {
  StateValues values;
  if constexpr (std::is_void_v<decltype(change(world()))>) {
    {
      std::lock_guard guard(kernel_lock());
      change(world());
      values = state_values(world());
    }
    write_state_values(values);
  } else {
    decltype(change(world())) result;
    {
      std::lock_guard guard(kernel_lock());
      result = change(world());
      values = state_values(world());
    }
    write_state_values(values);
    return result;
  }
}

// Lock held. The call's new state, remembered and posted.
void enter_state(CallId id, DWORD state) {
  Call& call = world().calls.at(id);
  call.state = state;
  call.states_seen |= state;
  if (state == LINECALLSTATE_CONNECTED) call.was_connected = true;
  post_call_state(id, state);
}

Call* find_call(PhoneWorld& w, CallId id) {
  auto found = w.calls.find(id);
  return found == w.calls.end() ? nullptr : &found->second;
}

void ring_locked(PhoneWorld& w, CallId id) {
  Call* call = find_call(w, id);
  if (call == nullptr || call->state != LINECALLSTATE_OFFERING) return;
  ++call->rings;
  post_device_state(call->device, LINEDEVSTATE_RINGING, kRingModeNormal, call->rings);
}

CallId new_call(PhoneWorld& w, bool inbound, const std::u16string& number,
                const std::u16string& name) {
  CallId id = w.next_call++;
  Call& call = w.calls[id];
  call.inbound = inbound;
  call.number = number;
  call.name = name;
  post_new_call(id);
  return id;
}

void post_service_state(PhoneWorld& w) {
  const bool in_service = w.radio_on && (w.registration == RIL_REGSTAT_HOME ||
                                         w.registration == RIL_REGSTAT_ROAMING);
  post_device_state(0, in_service ? LINEDEVSTATE_INSERVICE : LINEDEVSTATE_OUTOFSERVICE, 0, 0);
}

}  // namespace

void set_boot_state(PhoneWorld& w) {
  w.devices = {{u"Cellular Line", LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM}};
  w.own_number = u"+15550100";
  w.signal_level = 0x8000;
  w.operator_name = u"Host Mobile";
  w.sim = SimState::present;
  w.radio_on = true;
  w.registration = RIL_REGSTAT_HOME;
  w.missed_calls = 0;
  w.last_caller_number.clear();
  w.last_caller_name.clear();
  w.calls.clear();
}

void reset() {
  change_model([](PhoneWorld& w) {
    set_boot_state(w);
    w.call_handles.clear();
  });
}

void set_line_devices(std::vector<LineDevice> devices) {
  change_model([&](PhoneWorld& w) { w.devices = std::move(devices); });
}

void set_own_number(const std::u16string& number) {
  change_model([&](PhoneWorld& w) { w.own_number = number; });
}

void set_signal_level(DWORD level) {
  change_model([&](PhoneWorld& w) {
    w.signal_level = std::min<DWORD>(level, 0xFFFF);
    post_device_state(0, LINEDEVSTATE_SIGNAL, 0, 0);
  });
}

void set_operator_name(const std::u16string& name) {
  change_model([&](PhoneWorld& w) { w.operator_name = name; });
}

void set_sim_state(SimState state) {
  change_model([&](PhoneWorld& w) { w.sim = state; });
}

void set_radio_on(bool on) {
  change_model([&](PhoneWorld& w) {
    w.radio_on = on;
    post_service_state(w);
  });
}

void set_registration(DWORD registration) {
  change_model([&](PhoneWorld& w) {
    const bool roaming_changed =
        (w.registration == RIL_REGSTAT_ROAMING) != (registration == RIL_REGSTAT_ROAMING);
    w.registration = registration;
    if (roaming_changed) post_device_state(0, LINEDEVSTATE_ROAMMODE, 0, 0);
    post_service_state(w);
  });
}

CallId incoming_call(const std::u16string& number, const std::u16string& name) {
  return change_model([&](PhoneWorld& w) {
    CallId id = new_call(w, true, number, name);
    w.last_caller_number = number;
    w.last_caller_name = name;
    enter_state(id, LINECALLSTATE_OFFERING);
    post_call_info(id, LINECALLINFOSTATE_MEDIAMODE | LINECALLINFOSTATE_CALLERID);
    ring_locked(w, id);
    return id;
  });
}

void ring(CallId id) {
  change_model([&](PhoneWorld& w) { ring_locked(w, id); });
}

void answer(CallId id) {
  change_model([&](PhoneWorld& w) {
    Call* call = find_call(w, id);
    if (call == nullptr || call->state == LINECALLSTATE_IDLE) return;
    enter_state(id, LINECALLSTATE_CONNECTED);
  });
}

void hold(CallId id) {
  change_model([&](PhoneWorld& w) {
    Call* call = find_call(w, id);
    if (call == nullptr || call->state != LINECALLSTATE_CONNECTED) return;
    enter_state(id, LINECALLSTATE_ONHOLD);
  });
}

void hang_up(CallId id) {
  change_model([&](PhoneWorld& w) {
    Call* call = find_call(w, id);
    if (call == nullptr || call->state == LINECALLSTATE_IDLE) return;
    if (call->inbound && !call->was_connected) ++w.missed_calls;
    enter_state(id, LINECALLSTATE_DISCONNECTED);
    enter_state(id, LINECALLSTATE_IDLE);
    post_device_state(call->device, LINEDEVSTATE_NUMCALLS, 0, 0);
  });
}

CallId dial(const std::u16string& number) {
  return change_model([&](PhoneWorld& w) {
    CallId id = new_call(w, false, number, u"");
    enter_state(id, LINECALLSTATE_DIALING);
    enter_state(id, LINECALLSTATE_PROCEEDING);
    return id;
  });
}

RadioState radio_state() {
  std::lock_guard guard(kernel_lock());
  return {world().radio_on, world().sim, world().registration};
}

DWORD missed_call_count() {
  std::lock_guard guard(kernel_lock());
  return world().missed_calls;
}

}  // namespace host::phone
