#include "plugin_state.h"

#include <host/process_local.h>

#include <cstring>

namespace homescreen {
namespace {

// The state as the library has it when loaded: listLoaded 0, large icons, a 500 ms timer.
void set_loaded_values(PluginState& state) {
  std::memset(&state, 0, sizeof(state));
  state.large_icons = true;
  state.timer_interval = load_timer_ms;
}

struct LoadedState {
  PluginState state;
  LoadedState() { set_loaded_values(state); }
};

// Each process that loads the library has the state of its own, as it has the library's data
// on the device: the shell's row is never the registration's or another program's.
ProcessLocal<LoadedState> process_state;

}  // namespace

PluginState& plugin_state() { return process_state->state; }

void reset_plugin_state() { set_loaded_values(plugin_state()); }

}  // namespace homescreen
