// Reads what the host needs of a wave file on the device: how long its sound lasts.
#pragma once

#include <windows.h>

namespace host {

struct WaveFileInfo {
  DWORD duration_ms;
};

// False (with the last error set) when the file is missing or is no wave file.
bool read_wave_file_info(LPCWSTR device_path, WaveFileInfo& info);

}  // namespace host
