// The platform's records of what happened (message boxes, sounds, pointer events, restart
// requests, ...) keep only their most recent entries.
#pragma once

#include <cstddef>

namespace host {

constexpr size_t recorded_events_limit = 4096;

}  // namespace host
