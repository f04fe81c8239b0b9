// The calls that programs made to the host's common-controls modules (commctrl.dll and
// comctl32.dll), for tests and the simulated phone (the most recent ones, host/recorders.h).
#pragma once

#include <windows.h>

#include <host/recorders.h>

#include <string>
#include <vector>

namespace host {

struct CommonControlsCall {
  std::string function;  // "InitCommonControls", "InitCommonControlsEx"
  DWORD size;            // the record's dwSize; 0 for a call without one
  DWORD classes;         // the record's dwICC
  DWORD process_id;
};

void record_common_controls_call(CommonControlsCall call);
// The calls since the last take, oldest first; the record is emptied.
std::vector<CommonControlsCall> take_common_controls_calls();

}  // namespace host
