// Sounds: PlaySoundW. The host plays nothing; it logs what would be played (host/sound_log.h).
#pragma once

#include "platform/types.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_ALIAS_ID 0x00110000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L

// Plays the sound named by pszSound (a file with SND_FILENAME); null stops the current one.
EXTERN_C BOOL WINAPI PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);
#define PlaySound PlaySoundW

// Wave output volume: the low word is the left channel, the high word the right, each
// 0 (silent) to 0xFFFF (full). A null device handle means the device as a whole.
typedef UINT MMRESULT;
DECLARE_HANDLE(HWAVEOUT);

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_INVALPARAM 11

EXTERN_C MMRESULT WINAPI waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume);
EXTERN_C MMRESULT WINAPI waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume);
