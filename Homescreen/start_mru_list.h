// The Start menu's most-recently-used list ("Start MRU" of HKEY_CURRENT_USER\System\State\Shell)
// as the plug-in's entries. The value is 16-bit words: the count, then per entry a 0xFFFF mark,
// three words the shell keeps, and the zero-terminated path.
#pragma once

#include "plugin_state.h"

namespace homescreen {

// Parses `size` bytes into `state`'s entries; nothing past the data is read. Entries without a
// path are dropped. Sets entry_count and list_loaded (at least one entry kept).
void parse_start_mru(const BYTE* bytes, size_t size, PluginState& state);

// Reads the value (at most 2048 bytes) and parses it, keeping its bytes; a missing or empty
// value changes nothing.
void read_start_mru(PluginState& state);

// Whether the value now differs from the one the list was last read from (a program was
// opened since, anywhere); a missing or empty value counts as no change.
bool start_mru_changed(const PluginState& state);

}  // namespace homescreen
