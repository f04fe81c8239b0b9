// The simulated phone's telephone: line devices, calls, signal, operator, SIM and radio. Tests
// and the simulated phone's scenarios script it; the telephony line functions, the radio
// library and the state values under \System\State report it. Every change sends the line
// messages a real line would send and rewrites the state values it touches:
//   HKLM\System\State\Phone  "Signal Strength" (percent), "Signal Strength Raw" (0-65535),
//     "Current Operator Name", "Last Incoming Caller Number", "Last Incoming Caller Name",
//     "Status" (phone_status_* bits), "Radio Ready State" (RIL_READYSTATE_* bits),
//     "Cellular System Available" (1 while registered at home or roaming, else 0)
//   HKCU\System\State\Phone  "Missed Call Count"
//   HKCU\System\State\Messages\<kind>\Unread  "Count" (set_unread_count)
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host::phone {

enum class SimState { present, missing, locked };

struct LineDevice {
  std::u16string name;  // the line's name ("Cellular Line")
  DWORD media_modes;    // LINEMEDIAMODE_* bits
};

// Bits of "Status".
constexpr DWORD phone_status_no_sim = 0x1;
constexpr DWORD phone_status_radio_off = 0x2;
constexpr DWORD phone_status_roaming = 0x4;
constexpr DWORD phone_status_ringing = 0x8;
constexpr DWORD phone_status_talking = 0x10;
constexpr DWORD phone_status_on_hold = 0x20;

using CallId = DWORD;

// Back to the phone as it boots: one line "Cellular Line" (voice and data), radio on, SIM in,
// registered at home with "Host Mobile", signal 0x8000, own number "+15550100", no calls,
// no missed calls. Writes every state value. Open line applications are not touched.
void reset();

// The line devices lineInitializeEx reports, device id = index. Only between applications.
void set_line_devices(std::vector<LineDevice> devices);
void set_own_number(const std::u16string& number);

// Radio state. Each sends LINE_LINEDEVSTATE (signal, roaming mode, in or out of service).
void set_signal_level(DWORD level);  // 0-65535
void set_operator_name(const std::u16string& name);
void set_sim_state(SimState state);
void set_radio_on(bool on);
void set_registration(DWORD registration);  // RIL_REGSTAT_*

// Calls. An incoming call is offered and rings once; each further ring() rings again.
CallId incoming_call(const std::u16string& number, const std::u16string& name);
void ring(CallId call);
// Answered by the user (incoming) or by the far end (outgoing): connected.
void answer(CallId call);
void hold(CallId call);
// The call ends. An incoming call that was never connected counts as missed.
void hang_up(CallId call);
// An outgoing call: dialling, then proceeding.
CallId dial(const std::u16string& number);

// Unread message counts by kind ("sms", "TotalEmail", "mms", "OtherEmail", "sync",
// "vmail\Line1", "vmail\Line2").
void set_unread_count(const std::u16string& kind, DWORD count);

// What the radio library answers.
struct RadioState {
  bool radio_on;
  SimState sim;
  DWORD registration;  // RIL_REGSTAT_*
};
RadioState radio_state();
DWORD missed_call_count();

}  // namespace host::phone
