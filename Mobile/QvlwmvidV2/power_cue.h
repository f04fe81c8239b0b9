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
  bool has_reading_ = false;
  BYTE line_status_ = AC_LINE_UNKNOWN;
  WCHAR windows_folder_[MAX_PATH] = u"\\Windows";
};
