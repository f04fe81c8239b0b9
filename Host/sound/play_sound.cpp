// PlaySoundW and MessageBeep on the host: nothing is heard, every request goes to the sound
// log. A sound file is a wave file of the device; its playing time is what its data lasts at
// its byte rate. A synchronous request returns after that time on the host's clock (so the
// virtual clock of a test moves by it); SND_ASYNC returns at once.
#include "kernel/internal/call_trace.h"
#include "sound/wave_file.h"

#include "kernel/internal/recorder.h"

#include <host/sound_log.h>
#include <mmsystem.h>

namespace host {
namespace {

Recorder<SoundLogEntry>& sound_log() {
  static auto* log = new Recorder<SoundLogEntry>;
  return *log;
}

std::u16string name_of(LPCWSTR sound) { return sound != nullptr ? std::u16string(sound) : std::u16string(); }

}  // namespace

std::vector<SoundLogEntry> take_sound_log() { return sound_log().take(); }

}  // namespace host

using namespace host;

extern "C" BOOL WINAPI PlaySoundW(LPCWSTR pszSound, HMODULE, DWORD fdwSound) {
  host::trace_call("PlaySoundW", [&] { return host::trace_text(pszSound); });
  SoundLogEntry entry{name_of(pszSound), fdwSound, GetCurrentProcessId(), GetTickCount(), 0,
                      SoundSource::play_sound};
  if (pszSound == nullptr) {  // stops the current sound
    sound_log().add(entry);
    return TRUE;
  }
  WaveFileInfo wave;
  bool playable = read_wave_file_info(pszSound, wave);
  if (playable) entry.duration_ms = wave.duration_ms;
  sound_log().add(entry);
  if (!playable) return FALSE;
  if ((fdwSound & SND_ASYNC) == 0) Sleep(wave.duration_ms);
  return TRUE;
}

extern "C" BOOL WINAPI MessageBeep(UINT uType) {
  sound_log().add({u"", uType, GetCurrentProcessId(), GetTickCount(), 0, SoundSource::message_beep});
  return TRUE;
}
