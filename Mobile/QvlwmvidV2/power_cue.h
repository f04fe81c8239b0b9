// The power cue: the interceptor remembers whether the charger is connected, and when a poll
// finds that it changed, plays a short sound from the device's Windows folder: "type.wav" on
// going to battery, "Alarm1.wav" on connecting the charger.
#pragma once

#include <windows.h>

#include "critical_section.h"

class PowerCue {
 public:
  // Reads the power status and remembers the charger state, without a sound.
  void remember_current();
  // Reads the power status; when the charger state changed since the last reading, remembers
  // it and plays the matching sound asynchronously. The first reading only remembers.
  void play_if_changed();
  // The folder the sounds are played from; "\Windows" until told otherwise.
  void set_windows_folder(const WCHAR* folder);

 private:
  bool read_line_status(BYTE& line_status);
  void play(const WCHAR* file_name);

  CriticalSection lock_;
  // The last line status read plus one; 0 before the first reading. Exchanged atomically, so
  // that a poll that finds no change takes no lock.
  LONG line_reading_ = 0;
  WCHAR windows_folder_[MAX_PATH] = u"\\Windows";
};
