// What PlaySoundW was asked to play, for tests and the simulated phone: the host has no sound
// output of its own. The log keeps the most recent requests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host {

struct SoundLogEntry {
  std::u16string sound;  // as given (a file name with SND_FILENAME); empty for a stop
  DWORD flags;           // SND_*
  DWORD process_id;      // the simulated process that asked
};

constexpr size_t sound_log_limit = 256;

// The entries since the last call, oldest first; the log is emptied.
std::vector<SoundLogEntry> take_sound_log();

}  // namespace host
