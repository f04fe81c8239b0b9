// waveOutGetVolume and waveOutSetVolume over one device-wide volume word.
#include <host/wave_volume.h>
#include <windows.h>

#include <atomic>

namespace {

std::atomic<DWORD> volume{0xFFFFFFFF};
std::atomic<bool> available{true};

MMRESULT check_device(HWAVEOUT hwo) {
  if (!available) return MMSYSERR_NOTSUPPORTED;
  // No wave output is ever opened on the host, so only the device as a whole is known.
  return hwo == nullptr ? MMRESULT(MMSYSERR_NOERROR) : MMRESULT(MMSYSERR_INVALHANDLE);
}

}  // namespace

namespace host {

void set_wave_volume_available(bool on) { available = on; }

void reset_wave_volume() {
  volume = 0xFFFFFFFF;
  available = true;
}

}  // namespace host

extern "C" {

MMRESULT WINAPI waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume) {
  if (pdwVolume == nullptr) return MMSYSERR_INVALPARAM;
  MMRESULT result = check_device(hwo);
  if (result == MMSYSERR_NOERROR) *pdwVolume = volume;
  return result;
}

MMRESULT WINAPI waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
  MMRESULT result = check_device(hwo);
  if (result == MMSYSERR_NOERROR) volume = dwVolume;
  return result;
}

}  // extern "C"
