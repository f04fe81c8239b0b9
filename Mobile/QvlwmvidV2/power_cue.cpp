// The power cue: charger state changes heard as sounds.
#include "power_cue.h"

#include <mmsystem.h>

void PowerCue::remember_current() {
  BYTE line_status = AC_LINE_UNKNOWN;
  if (!read_line_status(line_status)) return;
  InterlockedExchange(&line_reading_, static_cast<LONG>(line_status) + 1);
}

void PowerCue::play_if_changed() {
  BYTE line_status = AC_LINE_UNKNOWN;
  if (!read_line_status(line_status)) return;
  LONG reading = static_cast<LONG>(line_status) + 1;
  LONG previous = InterlockedExchange(&line_reading_, reading);
  if (previous == 0 || previous == reading) return;
  if (line_status == AC_LINE_OFFLINE) play(u"type.wav");
  else if (line_status == AC_LINE_ONLINE) play(u"Alarm1.wav");
}

void PowerCue::set_windows_folder(const WCHAR* folder) {
  if (folder == nullptr || wcslen(folder) >= MAX_PATH) return;
  ScopedLock hold(lock_);
  wcscpy(windows_folder_, folder);
}

bool PowerCue::read_line_status(BYTE& line_status) {
  SYSTEM_POWER_STATUS_EX status;
  if (!GetSystemPowerStatusEx(&status, TRUE)) return false;
  line_status = status.ACLineStatus;
  return true;
}

void PowerCue::play(const WCHAR* file_name) {
  WCHAR path[MAX_PATH + 16];
  {
    ScopedLock hold(lock_);
    wsprintfW(path, u"%s\\%s", windows_folder_, file_name);
  }
  PlaySoundW(path, nullptr, SND_ASYNC | SND_FILENAME);
}
