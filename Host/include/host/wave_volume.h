// The simulated device's wave output volume, which waveOutGetVolume reports. Tests and the
// simulated phone set it; it starts at full volume on both channels.
#pragma once

#include <mmsystem.h>

namespace host {

// While false the volume calls fail with MMSYSERR_NOTSUPPORTED, as on a device without a
// volume control.
void set_wave_volume_available(bool available);
// Full volume, available.
void reset_wave_volume();

}  // namespace host
