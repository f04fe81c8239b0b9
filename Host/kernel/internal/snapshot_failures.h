// The test switch that makes tool help snapshots fail (host/toolhelp_switches.h).
#pragma once

namespace host {

// True when this snapshot is to fail (uses up one of the failures asked for).
bool snapshot_should_fail();

}  // namespace host
