// The phone model and the telephony tables behind the line functions: one record guarded by
// the kernel lock, since posting a message wakes waiters of the application's queue.
#pragma once

#include <host/phone_model.h>
#include <tapi.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/internal/object.h"

namespace host::phone {

// A line application's messages. Its handle is the application's event: waitable while a
// message waits.
class MessageQueue : public KernelObject {
 public:
  const char* kind() const override { return "line messages"; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread&) const override { return !messages.empty(); }
  DWORD acquire(Thread&) override { return 0; }

  std::deque<LINEMESSAGE> messages;
};

struct LineApp {
  std::shared_ptr<MessageQueue> queue;
  HANDLE event = nullptr;
};

struct OpenLine {
  DWORD app = 0;
  DWORD device = 0;
  DWORD_PTR callback_instance = 0;
  DWORD privileges = 0;
  DWORD status_mask = 0;  // LINEDEVSTATE_* reported
};

struct Call {
  DWORD device = 0;
  DWORD state = LINECALLSTATE_IDLE;
  DWORD states_seen = 0;
  bool inbound = false;
  bool was_connected = false;
  DWORD rings = 0;
  std::u16string number;
  std::u16string name;
};

// A line's handle for a call.
struct CallHandle {
  DWORD line = 0;
  CallId call = 0;
};

struct PhoneWorld {
  // Model.
  std::vector<LineDevice> devices;
  std::u16string own_number;
  DWORD signal_level = 0;
  std::u16string operator_name;
  SimState sim = SimState::present;
  bool radio_on = true;
  DWORD registration = 0;
  DWORD missed_calls = 0;
  std::u16string last_caller_number;
  std::u16string last_caller_name;
  std::map<CallId, Call> calls;
  CallId next_call = 1;

  // Telephony tables; handles are the keys.
  std::map<DWORD, LineApp> apps;
  std::map<DWORD, OpenLine> lines;
  std::map<DWORD, CallHandle> call_handles;
  DWORD next_handle = 0x4C000;
};

// Kernel lock held for both. The world starts as the phone boots.
PhoneWorld& world();
DWORD new_handle();
// The model's part as the phone boots (reset's state); the tables stay.
void set_boot_state(PhoneWorld& w);

// Lock held. Post to every open line of `device`; LINE_LINEDEVSTATE only where reported.
void post_device_state(DWORD device, DWORD state, DWORD_PTR param2, DWORD_PTR param3);
// Lock held. A new call: a handle on every open line of its device, LINE_APPNEWCALL each.
void post_new_call(CallId call);
void post_call_state(CallId call, DWORD state);
void post_call_info(CallId call, DWORD changed);
// Lock held. The handles of a line's calls go with the line.
void forget_line(DWORD line);

// The state values the model gives, taken under the lock and written without it.
struct StateValues {
  DWORD signal_level = 0;
  std::u16string operator_name;
  std::u16string last_caller_number;
  std::u16string last_caller_name;
  DWORD status = 0;
  DWORD ready_state = 0;
  DWORD system_available = 0;
  DWORD missed_calls = 0;
};
StateValues state_values(const PhoneWorld& model);
void write_state_values(const StateValues& values);

}  // namespace host::phone
