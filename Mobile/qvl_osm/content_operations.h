// The model's content operations: what the record appliers call to mirror drawing on a
// container. Rectangles are in the container's coordinates.
#pragma once

#include <windows.h>

class Container;
class Object;
class ObjectList;
class Solid;

// Transfer classes, from the blit applier: the plain copies and their mono-source variants
// (16 more).
enum TRANSFER_CLASS {
  TRANSFER_COPY = 1,
  TRANSFER_IMAGES_OVER = 2,
  TRANSFER_COPY_WITH_CARETS = 3,
  TRANSFER_FROM_4_BITS = 4,
  TRANSFER_COPY_OVER = 5,
  TRANSFER_MONO_OFFSET = 16,
  TRANSFER_MONO_COPY = 17,
  TRANSFER_MONO_IMAGES_OVER = 18,
  TRANSFER_MONO_COLOURED = 19,
  TRANSFER_MONO_COLOURED_PLAIN = 20,
};

// Results of overlay_add.
enum OVERLAY_RESULT {
  OVERLAY_NOTHING_MATCHED = 0,
  OVERLAY_CANCELLED = 1,
  OVERLAY_CANCELLED_CARRIED = 2,  // a cancelled piece carried OBJECT_CARRIED
};

// Cuts the rectangle out of the main and overlay lists, removes the caret regions it touches
// (force: outright) and the characters anchored in it; on the display it is damaged too.
void erase_rect(Container* container, const RECT* rect, bool force_carets);
// What a fill covers before its solid is added: the overlay objects, the caret regions (not
// forced) and the characters under the rectangle go.
void clear_above_fill(Container* container, const RECT* rect);
// Clips every object of the main and overlay lists to the rectangle.
void clip_container(Container* container, const RECT* rect);
// A fill: a new Solid among the pending fills (flushing first when it touches them). Null
// when memory is out.
Solid* fill_rect(Container* container, const RECT* rect, DWORD colour);
// Merges the pending fills into the main list.
void flush_pending_fills(Container* container);
// Whether the rectangle (either corner order) shares a pixel with a pending fill.
bool pending_fills_meet(Container* container, const RECT* rect);
// The union of the pending fills as a platform region, brought up to date (null when no fill
// waits or memory is out); the container keeps it.
HRGN pending_fills_region(Container* container);
// Splits the objects of both lists along the rectangle, so that each lies inside or outside.
void split_objects_along(Container* container, const RECT* rect);
// Classes 1 and 3: moves everything inside `from` (objects, characters, caret regions) so that
// its top-left corner goes to `to`.
void move_content(Container* container, const RECT* from, POINT to, int transfer_class);
// Copies what `source_rect` of the source holds to `target_rect` of the target, by class;
// other classes do nothing.
void transfer_content(Container* target, Container* source, const RECT* source_rect,
                      const RECT* target_rect, int transfer_class);
// Once the display's channels are first learnt: the solids of every container but `except`
// and the colours of every text style are converted again.
void reconvert_model_colours(const Container* except);
// Adds an object already made in `list` under the overlay rule: where it overlaps matching
// objects of the list both are cut, so repeated inverting drawing cancels out.
int overlay_add(ObjectList* list, Object* object);
