// The system colours kept by osm_init_buffers come from the situation library's colour record,
// which begins with its count, its highest valid index and the colours by index in the
// model's colour form.
#include <sys_colours.h>

#include "colour_conversion.h"
#include "model_buffers.h"
#include "record_appliers.h"

namespace {

constexpr int BUTTON_SHADOW = 16;
constexpr int BUTTON_HIGHLIGHT = 20;

DWORD system_colour(int index) {
  const SYS_COLOURS* start = osm_system_colours;
  if (start == nullptr || index > start->highest_index || index >= start->count)
    return MODEL_NO_COLOUR;
  return start->colours[index];
}

}  // namespace

DWORD button_shadow_colour() { return system_colour(BUTTON_SHADOW); }
DWORD button_highlight_colour() { return system_colour(BUTTON_HIGHLIGHT); }
