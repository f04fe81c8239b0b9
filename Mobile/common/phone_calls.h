// The monitor's call state: eight words kept from the telephony line's messages and two
// call-information slots, copied into PHONE_STATE on request.
#pragma once

#include <tapi.h>
#include <windows.h>

#include "phone_state.h"

class PhoneCalls {
 public:
  static const DWORD kCallInfoBytes = 584;
  static const int kSlots = 2;

  PhoneCalls();
  ~PhoneCalls();

  // Updates the call words from one line message.
  void on_line_message(const LINEMESSAGE& message);
  // Copies the call words into `state` (word 4 only while a call is present), then corrects
  // the missed-call word by `missed_call_count` (-1: unknown, left as it is).
  void apply(PHONE_STATE& state, LONG missed_call_count) const;
  // Frees every call-information slot.
  void free_slots();

  bool is_known(DWORD call) const { return slot_of(call) >= 0; }
  LONG word(PHONE_STATE_WORD which) const;

 private:
  struct Slot {
    DWORD call;
    BYTE* info;  // kCallInfoBytes, or null when the slot is free
  };

  void on_call_state(DWORD call, DWORD state);
  void on_line_state(DWORD line_or_call, DWORD states, DWORD_PTR ring_count);
  // Reads the call's information into its slot or a free one; null when that fails (the slot
  // is then freed) or no slot is free.
  const LINECALLINFO* read_call_info(DWORD call);
  int slot_of(DWORD call) const;
  void free_slot(int index);

  LONG dialling_, present_, proceeding_, on_hold_, missed_, connected_, roaming_change_,
      ringing_;
  Slot slots_[kSlots];
};
