// The appliers of drawing records: each mirrors one record on the model. Records arrive as
// copies of their fixed parts; payloads are the pump's kept copies.
#pragma once

#include <windows.h>

#include <drawing_records.h>

class Container;

// Where a record's surface lies in the model: its container, or for a surface placed on the
// display the display container with the surface's offset.
struct RECORD_TARGET {
  Container* container;
  int dx;
  int dy;
};

// False when the surface has no container (or lies on a display the model lacks).
bool find_record_target(DWORD surface, RECORD_TARGET* target);
// Intersects the rectangle with the container; false when nothing is left.
bool clip_to_container(const Container* container, RECT* rect);

void apply_surface(const OSM_SURFACE_MSG& record);
void apply_delete(const OSM_DELETE_MSG& record);
void apply_fill(OSM_FILL_MSG& record);
// A fill of the container's rectangle (already in its coordinates) with the colour word.
void fill_container_rect(Container* container, RECT rect, DWORD colour);
void apply_checksum(const OSM_CHECKSUM_MSG& record);
void apply_palette(const OSM_PALETTE_MSG& record, const DWORD* entries);
void apply_blit(OSM_BLIT_MSG& record);
// The text record with `count` code units and `advance_count` advances.
void apply_text(OSM_TEXT_MSG& record, const WCHAR* string, int count, const int16_t* advances,
                int advance_count);

// The system colours the emboss merges compare with (model colour form); MODEL_NO_COLOUR
// when the situation library gave none.
DWORD button_shadow_colour();
DWORD button_highlight_colour();

// Marks the display's colour channels as not learnt (a new model).
void forget_learnt_channels();
