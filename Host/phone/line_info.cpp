// What the line functions report: device and address capabilities, line status and call
// information, each a fixed part followed by texts as far as the caller's room allows.
#include <ril.h>
#include <windows.h>

#include <cstring>

#include "phone/internal/phone_world.h"

namespace host::phone {
namespace {

DWORD key_of(const void* handle) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(handle)); }

// Appends texts after a fixed part. Every text counts toward dwNeededSize; a text is stored
// only when all of them fit, as the platform does.
class VariablePart {
 public:
  VariablePart(void* record, DWORD fixed_size)
      : base_(static_cast<BYTE*>(record)), needed_(fixed_size) {}

  void add(const std::u16string& text, DWORD* size, DWORD* offset) {
    texts_.push_back({text, size, offset, needed_});
    needed_ += static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  }

  // Writes dwNeededSize and dwUsedSize (the first words after dwTotalSize).
  void finish(DWORD fixed_size) {
    auto* words = reinterpret_cast<DWORD*>(base_);
    const DWORD total = words[0];
    words[1] = needed_;
    words[2] = fixed_size;
    if (needed_ > total) return;
    for (const Text& text : texts_) {
      *text.size = static_cast<DWORD>((text.value.size() + 1) * sizeof(char16_t));
      *text.offset = text.at;
      std::memcpy(base_ + text.at, text.value.c_str(), *text.size);
    }
    words[2] = needed_;
  }

 private:
  struct Text {
    std::u16string value;
    DWORD* size;
    DWORD* offset;
    DWORD at;
  };
  BYTE* base_;
  DWORD needed_;
  std::vector<Text> texts_;
};

// Clears the record after dwTotalSize; false when the fixed part does not fit.
bool prepare(void* record, DWORD fixed_size) {
  auto* words = static_cast<DWORD*>(record);
  if (words[0] < fixed_size) return false;
  std::memset(words + 1, 0, fixed_size - sizeof(DWORD));
  return true;
}

DWORD roam_mode(const PhoneWorld& w) {
  if (!w.radio_on) return LINEROAMMODE_UNAVAIL;
  if (w.registration == RIL_REGSTAT_ROAMING) return LINEROAMMODE_ROAMA;
  if (w.registration == RIL_REGSTAT_HOME) return LINEROAMMODE_HOME;
  return LINEROAMMODE_UNAVAIL;
}

void fill_call_info(const CallHandle& handle, const Call& call, LPLINECALLINFO info) {
  info->hLine = reinterpret_cast<HLINE>(static_cast<uintptr_t>(handle.line));
  info->dwLineDeviceID = call.device;
  info->dwBearerMode = 1;  // voice
  info->dwMediaMode = LINEMEDIAMODE_INTERACTIVEVOICE;
  info->dwCallID = handle.call;
  info->dwCallStates = call.states_seen;
  info->dwOrigin = call.inbound ? LINECALLORIGIN_INBOUND : LINECALLORIGIN_OUTBOUND;
  info->dwNumMonitors = 1;
  DWORD flags = LINECALLPARTYID_UNKNOWN;
  if (!call.number.empty()) flags = LINECALLPARTYID_ADDRESS;
  if (!call.name.empty()) flags |= LINECALLPARTYID_NAME;
  if (call.inbound) info->dwCallerIDFlags = flags; else info->dwCalledIDFlags = flags;
}

}  // namespace
}  // namespace host::phone

using namespace host::phone;

extern "C" {

LONG WINAPI lineGetDevCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD, DWORD,
                           LPLINEDEVCAPS caps) {
  if (caps == nullptr) return LINEERR_INVALPOINTER;
  std::lock_guard guard(host::kernel_lock());
  const PhoneWorld& w = world();
  if (w.apps.count(key_of(hLineApp)) == 0) return LINEERR_INVALAPPHANDLE;
  if (dwDeviceID >= w.devices.size()) return LINEERR_BADDEVICEID;
  if (!prepare(caps, sizeof(LINEDEVCAPS))) return LINEERR_STRUCTURETOOSMALL;
  const LineDevice& device = w.devices[dwDeviceID];
  caps->dwPermanentLineID = dwDeviceID + 1;
  caps->dwStringFormat = STRINGFORMAT_UNICODE;
  caps->dwNumAddresses = 1;
  caps->dwMediaModes = device.media_modes;
  caps->dwMaxNumActiveCalls = 1;
  caps->dwLineStates = LINEDEVSTATE_ALL;
  VariablePart texts(caps, sizeof(LINEDEVCAPS));
  texts.add(device.name, &caps->dwLineNameSize, &caps->dwLineNameOffset);
  texts.finish(sizeof(LINEDEVCAPS));
  return 0;
}

LONG WINAPI lineGetAddressCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAddressID, DWORD,
                               DWORD, LPLINEADDRESSCAPS caps) {
  if (caps == nullptr) return LINEERR_INVALPOINTER;
  std::lock_guard guard(host::kernel_lock());
  const PhoneWorld& w = world();
  if (w.apps.count(key_of(hLineApp)) == 0) return LINEERR_INVALAPPHANDLE;
  if (dwDeviceID >= w.devices.size()) return LINEERR_BADDEVICEID;
  if (dwAddressID != 0) return LINEERR_INVALADDRESSID;
  if (!prepare(caps, sizeof(LINEADDRESSCAPS))) return LINEERR_STRUCTURETOOSMALL;
  caps->dwLineDeviceID = dwDeviceID;
  caps->dwMaxNumActiveCalls = 1;
  caps->dwMaxNumOnHoldCalls = 1;
  caps->dwAvailableMediaModes = w.devices[dwDeviceID].media_modes;
  VariablePart texts(caps, sizeof(LINEADDRESSCAPS));
  texts.add(w.own_number, &caps->dwAddressSize, &caps->dwAddressOffset);
  texts.finish(sizeof(LINEADDRESSCAPS));
  return 0;
}

LONG WINAPI lineGetLineDevStatus(HLINE hLine, LPLINEDEVSTATUS status) {
  if (status == nullptr) return LINEERR_INVALPOINTER;
  std::lock_guard guard(host::kernel_lock());
  const PhoneWorld& w = world();
  auto line = w.lines.find(key_of(hLine));
  if (line == w.lines.end()) return LINEERR_INVALLINEHANDLE;
  if (!prepare(status, sizeof(LINEDEVSTATUS))) return LINEERR_STRUCTURETOOSMALL;
  for (const auto& [key, open] : w.lines) status->dwNumOpens += open.device == line->second.device;
  for (const auto& [id, call] : w.calls) {
    if (call.device != line->second.device) continue;
    if (call.state == LINECALLSTATE_ONHOLD) ++status->dwNumOnHoldCalls;
    else if (call.state != LINECALLSTATE_IDLE) ++status->dwNumActiveCalls;
  }
  status->dwSignalLevel = w.radio_on ? w.signal_level : 0;
  status->dwRoamMode = roam_mode(w);
  if (w.radio_on) status->dwDevStatusFlags = LINEDEVSTATUSFLAGS_CONNECTED;
  if (status->dwRoamMode != LINEROAMMODE_UNAVAIL)
    status->dwDevStatusFlags |= LINEDEVSTATUSFLAGS_INSERVICE;
  status->dwAvailableMediaModes = w.devices[line->second.device].media_modes;
  status->dwNeededSize = status->dwUsedSize = sizeof(LINEDEVSTATUS);
  return 0;
}

LONG WINAPI lineGetCallInfo(HCALL hCall, LPLINECALLINFO info) {
  if (info == nullptr) return LINEERR_INVALPOINTER;
  std::lock_guard guard(host::kernel_lock());
  const PhoneWorld& w = world();
  auto handle = w.call_handles.find(key_of(hCall));
  if (handle == w.call_handles.end()) return LINEERR_INVALCALLHANDLE;
  if (!prepare(info, sizeof(LINECALLINFO))) return LINEERR_STRUCTURETOOSMALL;
  const Call& call = w.calls.at(handle->second.call);
  fill_call_info(handle->second, call, info);
  VariablePart texts(info, sizeof(LINECALLINFO));
  if (call.inbound) {
    if (!call.number.empty()) texts.add(call.number, &info->dwCallerIDSize, &info->dwCallerIDOffset);
    if (!call.name.empty())
      texts.add(call.name, &info->dwCallerIDNameSize, &info->dwCallerIDNameOffset);
  } else if (!call.number.empty()) {
    texts.add(call.number, &info->dwCalledIDSize, &info->dwCalledIDOffset);
  }
  texts.finish(sizeof(LINECALLINFO));
  return 0;
}

LONG WINAPI lineDeallocateCall(HCALL hCall) {
  std::lock_guard guard(host::kernel_lock());
  return world().call_handles.erase(key_of(hCall)) != 0 ? 0 : LINEERR_INVALCALLHANDLE;
}

}  // extern "C"
