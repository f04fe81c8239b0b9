// The record of calls to the common-controls modules (host/common_controls_log.h). It lives in
// the platform library so that every module records into the same one.
#include "kernel/internal/call_trace.h"
#include "kernel/internal/recorder.h"

#include <host/common_controls_log.h>

namespace host {
namespace {

Recorder<CommonControlsCall>& calls() {
  static auto* record = new Recorder<CommonControlsCall>;
  return *record;
}

}  // namespace

// The common-controls modules are libraries apart: their calls reach the call trace from here.
void record_common_controls_call(CommonControlsCall call) {
  trace_call(call.function.c_str(), [&] { return trace_hex(call.classes); });
  calls().add(std::move(call));
}

std::vector<CommonControlsCall> take_common_controls_calls() { return calls().take(); }

}  // namespace host
