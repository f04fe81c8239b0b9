// The escape entry: the escapes this driver answers (among them the magnifier's), and 0 for
// every other code; a test may set another answer for any code.
#include <host/display_escapes.h>
#include <host/display_settings.h>

#include <algorithm>
#include <cstring>

#include "driver_state.h"
#include "entries.h"

namespace host_display {
namespace {

bool answers(ULONG code) {
  switch (code) {
    case QUERYESCSUPPORT:
    case SETPOWERMANAGEMENT:
    case GETPOWERMANAGEMENT:
    case DRVESC_TEXT_BEGIN:
    case DRVESC_TEXT_END:
    case HOST_ESCAPE_FRAME_BUFFER:
    case HOST_ESCAPE_DISPLAY_MODE:
    case MAGNIFYING_DRIVER_ESCAPE:
      return true;
    default:
      return false;
  }
}

// The pixels the display shows, or with HOST_FRAME_DRAWN asked, the screen as drawn.
ULONG describe_frame_buffer(DriverDevice& device, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  if (pvOut == nullptr || cjOut < sizeof(HOST_FRAME_BUFFER) || device.frame_buffer == nullptr)
    return static_cast<ULONG>(-1);
  ULONG which = HOST_FRAME_SHOWN;
  if (pvIn != nullptr && cjIn >= sizeof(ULONG)) std::memcpy(&which, pvIn, sizeof(which));
  HOST_FRAME_BUFFER out{};
  out.scan0 = which == HOST_FRAME_DRAWN ? device.frame_buffer->bits.data() : shown_pixels(device);
  out.stride = device.frame_buffer->stride;
  out.width = device.frame_buffer->width;
  out.height = device.frame_buffer->height;
  out.bits_per_pixel = device.bits;
  std::memcpy(out.masks, device.masks, sizeof(out.masks));
  std::memcpy(pvOut, &out, sizeof(out));
  return 1;
}

// An answer a test set for the code (playing another driver) instead of the driver's own; false
// when none is set.
bool answer_as_set(ULONG code, ULONG cjOut, PVOID pvOut, ULONG& result) {
  host::EscapeAnswer answer;
  if (!host::escape_answer(code, &answer)) return false;
  size_t room = pvOut != nullptr ? cjOut / sizeof(ULONG) : 0;
  size_t count = std::min(room, answer.words.size());
  if (count != 0) std::memcpy(pvOut, answer.words.data(), count * sizeof(ULONG));
  result = static_cast<ULONG>(answer.result);
  return true;
}

}  // namespace

ULONG escape(DHPDEV dhpdev, SURFOBJ*, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut,
             PVOID pvOut) {
  DriverDevice* device = device_of(dhpdev);
  if (device == nullptr) return 0;
  ULONG set_result = 0;
  if (answer_as_set(iEsc, cjOut, pvOut, set_result)) return set_result;
  switch (iEsc) {
    case QUERYESCSUPPORT: {
      if (pvIn == nullptr || cjIn < sizeof(ULONG)) return 0;
      ULONG asked = 0;
      std::memcpy(&asked, pvIn, sizeof(asked));
      return answers(asked) ? 1 : 0;
    }
    case SETPOWERMANAGEMENT: {
      if (pvIn == nullptr || cjIn < sizeof(VIDEO_POWER_MANAGEMENT)) return static_cast<ULONG>(-1);
      VIDEO_POWER_MANAGEMENT request{};
      std::memcpy(&request, pvIn, sizeof(request));
      if (request.PowerState < VideoPowerOn || request.PowerState > VideoPowerOff)
        return static_cast<ULONG>(-1);
      device->power_state = request.PowerState;
      return 1;
    }
    case GETPOWERMANAGEMENT: {
      if (pvOut == nullptr || cjOut < sizeof(VIDEO_POWER_MANAGEMENT)) return static_cast<ULONG>(-1);
      VIDEO_POWER_MANAGEMENT state{sizeof(VIDEO_POWER_MANAGEMENT), 1, device->power_state};
      std::memcpy(pvOut, &state, sizeof(state));
      return 1;
    }
    case DRVESC_TEXT_BEGIN:
    case DRVESC_TEXT_END:
      return 1;
    case HOST_ESCAPE_FRAME_BUFFER:
      return describe_frame_buffer(*device, cjIn, pvIn, cjOut, pvOut);
    case HOST_ESCAPE_DISPLAY_MODE: {
      if (pvIn == nullptr || cjIn < sizeof(DEVMODEW)) return 0;
      DEVMODEW mode{};
      std::memcpy(&mode, pvIn, sizeof(mode));
      note_display_mode(*device, mode);
      return 1;
    }
    case MAGNIFYING_DRIVER_ESCAPE:
      return magnifier_escape(*device, cjIn, pvIn, cjOut, pvOut);
    default:
      return 0;
  }
}

}  // namespace host_display
