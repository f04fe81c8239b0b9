// What the situation pipeline asks of the maps: the detection map of the library's own
// application, which gives the root areas their filters, and the longest base chain among
// the loaded maps, which sizes each area's map slots.
#pragma once

struct DETECTION_STAGES;

void fill_map_stages(DETECTION_STAGES* stages);
