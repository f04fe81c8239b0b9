// The record of restart requests (host/restart_log.h).
#include "kernel/internal/recorder.h"

#include <host/restart_log.h>

namespace host {
namespace {

Recorder<RestartRequest>& restart_record() {
  static auto* record = new Recorder<RestartRequest>;
  return *record;
}

}  // namespace

void record_restart_request(RestartKind kind, DWORD flags, DWORD reserved) {
  restart_record().add({kind, flags, reserved, GetCurrentProcessId(), GetTickCount()});
}

std::vector<RestartRequest> take_restart_requests() { return restart_record().take(); }

}  // namespace host
