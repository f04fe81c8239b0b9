// What the phone was asked to sound, for tests and the simulated phone: the host has no sound
// output of its own. Every PlaySoundW request and every MessageBeep is recorded with its time;
// the record keeps the most recent entries (host/recorders.h).
#pragma once

#include <windows.h>

#include <host/recorders.h>

#include <string>
#include <vector>

namespace host {

enum class SoundSource { play_sound, message_beep };

struct SoundLogEntry {
  std::u16string sound;  // as given (a file name); empty for a stop or a beep
  DWORD flags;           // SND_* of PlaySoundW, or the beep's type of MessageBeep
  DWORD process_id;      // the simulated process that asked
  DWORD time;            // the tick count when it was asked
  DWORD duration_ms;     // the playing time of the file; 0 when nothing was played
  SoundSource source;
};

constexpr size_t sound_log_limit = recorded_events_limit;

// The entries since the last call, oldest first; the log is emptied.
std::vector<SoundLogEntry> take_sound_log();

}  // namespace host
