// PlaySoundW on the host: every request goes to the sound log; nothing is heard.
#include <host/sound_log.h>
#include <mmsystem.h>

#include <deque>
#include <mutex>

namespace host {
namespace {

struct SoundLog {
  std::mutex lock;
  std::deque<SoundLogEntry> entries;
};

SoundLog& sound_log() {
  static auto* log = new SoundLog;
  return *log;
}

void log_sound(SoundLogEntry entry) {
  SoundLog& log = sound_log();
  std::lock_guard hold(log.lock);
  if (log.entries.size() == sound_log_limit) log.entries.pop_front();
  log.entries.push_back(std::move(entry));
}

}  // namespace

std::vector<SoundLogEntry> take_sound_log() {
  SoundLog& log = sound_log();
  std::lock_guard hold(log.lock);
  std::vector<SoundLogEntry> taken(log.entries.begin(), log.entries.end());
  log.entries.clear();
  return taken;
}

}  // namespace host

extern "C" BOOL WINAPI PlaySoundW(LPCWSTR pszSound, HMODULE, DWORD fdwSound) {
  host::log_sound({pszSound != nullptr ? std::u16string(pszSound) : std::u16string(), fdwSound,
                   GetCurrentProcessId()});
  return TRUE;
}
