// The record of calls to the common-controls modules (host/common_controls_log.h). It lives in
// the platform library so that every module records into the same one.
#include "kernel/internal/recorder.h"

#include <host/common_controls_log.h>

namespace host {
namespace {

Recorder<CommonControlsCall>& calls() {
  static auto* record = new Recorder<CommonControlsCall>;
  return *record;
}

}  // namespace

void record_common_controls_call(CommonControlsCall call) { calls().add(std::move(call)); }

std::vector<CommonControlsCall> take_common_controls_calls() { return calls().take(); }

}  // namespace host
