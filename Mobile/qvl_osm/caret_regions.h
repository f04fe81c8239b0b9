// Caret regions: applications show their text caret by inverting a small rectangle and
// inverting it again to hide it, at the caret blink rate. The model recognises such inversions
// in a container's overlay list and keeps them as crsr_rgn records; each toggle replaces the
// region and refreshes its time, and a region that stops toggling expires.
#pragma once

#include <windows.h>

#include <stddef.h>

class Container;

// Bits of crsr_rgn::flags.
constexpr DWORD CARET_SHOWN = 0x1;         // the inversion was drawn, not cancelled
constexpr DWORD CARET_ERASED = 0x2;        // an erase on the display touched it
constexpr DWORD CARET_SAME_PARITY = 0x4;   // the previous inversion had the same shown bit
constexpr DWORD CARET_CLAIMED = 0x8;       // never set by the model; the situation library's

class crsr_rgn {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  RECT rect;             // container coordinates
  DWORD raster_operation; // three-operand index of the inverting blit (8 bits)
  DWORD colour_word;
  DWORD flags;
  DWORD time;            // tick count of the last toggle
  DWORD first_seen;      // carried through the toggles
  Container* container;  // null for a region made without one
  crsr_rgn* next;        // the container's list, newest first
  crsr_rgn* prev;
};

// A region first in the container's list (none when container is null): caret changes + 1,
// the parity bit from the container's last inversion, which becomes `shown`; time now.
crsr_rgn* new_crsr_rgn(const RECT* rect, BYTE raster_operation, DWORD colour_word, int shown,
                       Container* container, DWORD first_seen);
// A region in no container: flags 1, no raster operation or colour, time now.
crsr_rgn* new_crsr_rgn(const RECT* rect, DWORD first_seen);
// Unlinks the region from its container (caret changes + 1) and frees it; null is ignored.
void delete_crsr_rgn(crsr_rgn* region);

// Caret recognition after an inverting blit went into the container's overlay list with
// overlay-add result `overlay_result` (0 nothing cancelled, 1 cancelled, 2 cut a piece with
// flag bit 0x10); `overlay_flags` are the overlay list's change bits before the add.
void caret_from_inversion(Container* container, int overlay_result, const RECT* rect,
                          BYTE raster_operation, DWORD colour_word, DWORD overlay_flags);
// Erase: regions overlapping the rectangle go when the container is not the display, when
// `force` is set or when they are shown; the others only get CARET_ERASED.
void erase_carets(Container* container, const RECT* rect, bool force);
// Moves the regions overlapping the rectangle by its top-left corner's displacement to `to`.
void move_carets(Container* container, const RECT* rect, POINT to);
// Copies the source's regions overlapping `rect` to `to` in the target (same container: the
// regions whose centre lies inside are moved instead).
void copy_carets(Container* target, Container* source, const RECT* rect, POINT to);
// Copies every region of `source` into `target`, same fields and times, same order.
void copy_all_carets(Container* target, const Container* source);
// Removes every region of the container.
void delete_all_carets(Container* container);
// The limit after which a region that has not toggled expires: 1.5 blink times, >= 300 ms.
DWORD caret_expiry_limit();
