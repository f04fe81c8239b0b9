// A program that repaints what the screen already shows (a list painting all its rows again
// after a move that changed two of them) sends records that differ from its last paint, so the
// repeat watch does not skip them: they are applied, and without this watch they would mark the
// display changed and damaged, and the detection would run a whole pass to find the same screen.
//
// The watch compares, paint by paint, what the model holds where a paint draws before and after
// it is applied. A paint is watched when its records are fills and texts on the display only;
// its area is the bounds of its first batch, which later batches must keep within. The content
// compared is every character on the text rows in and around the area and every object that
// meets it (solids only; any other object, or a caret region there, counts as a change). A chain
// of such paints that begins on a clean model (no damage, no change bits) and leaves every area
// as it was can be taken back by the detection thread: the damage and change bits the chain
// made are cleared, so no detection pass follows. Everything else goes on as before.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <windows.h>

// A batch was fetched that will be applied (not one the repeat watch skips).
void watch_fetched_paint(const uint8_t* records, size_t bytes);
// Records were applied whose place the watch does not know (a repeat's owed records, a batch
// that could not be read): the chain counts as changed.
void paint_watch_lost();
// The model started again or its pump was closed: no chain, no paint under way.
void forget_paint_watch();
// A quiet point: the paint under way, if watched, is compared with what the model held.
void paint_watch_quiet_point();

// The detection thread's call after the pump: ends the chain and returns 1 when every paint of
// it drew what the model already held; with `forget` set, the damage and change bits those
// paints made are then cleared. 0 without a chain, or when any paint of it changed something.
EXTERN_C int osm_end_paint_chain(int forget);
// 1 when a chain is under watch and every paint of it so far drew what the model held (the
// detection thread asks before it weighs whether to forget them).
EXTERN_C int osm_paint_chain_unchanged(void);
// Chains whose damage osm_end_paint_chain cleared, since the library loaded.
EXTERN_C DWORD osm_unchanged_paints_forgotten(void);
