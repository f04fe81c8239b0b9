// libFuzzer target of the plug-in's readers of outside bytes: the first byte chooses the
// "Start MRU" value's parser (0) or the kept state's Load over a memory stream (1); the rest is
// the input. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>

#include <host/memory_streams.h>

#include <vector>

#include "start_mru_list.h"
#include "start_mru_plugin.h"

namespace {

void parse(const uint8_t* data, size_t size) {
  homescreen::PluginState& state = homescreen::plugin_state();
  homescreen::parse_start_mru(data, size, state);
  for (DWORD i = 0; i < state.entry_count; ++i) {
    const homescreen::MruEntry& entry = state.entries[i];
    size_t length = 0;
    while (entry.path_copy[length] != 0) ++length;  // each path ends inside its entry
    if (length != entry.path_length) __builtin_trap();
  }
}

void load(const uint8_t* data, size_t size) {
  IStream* stream = host::make_memory_stream(std::vector<BYTE>(data, data + size));
  auto* plugin = new homescreen::StartMruPlugin;
  if (plugin->Load(stream) == S_OK) {
    size_t length = 0;
    while (plugin->persisted_name()[length] != 0) ++length;
    if (length * sizeof(WCHAR) >= homescreen::persisted_name_limit) __builtin_trap();
  }
  plugin->Release();
  stream->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] == 0) parse(data + 1, size - 1);
  else load(data + 1, size - 1);
  return 0;
}
