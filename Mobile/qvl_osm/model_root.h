// The model root: one per process, from Init_model to Close_model. It ties together every
// container, font and text style of the off-screen model, and keeps the font table that text
// records index by font number. The model's exported data live here too.
#pragma once

#include <windows.h>

#include "osm_list.h"

class Base_font;
class Container;

struct MODEL_ROOT {
  OsmList* styles;        // Base_text records, newest first
  OsmList* fonts;         // Base_font records
  OsmList* containers;    // Container records, newest first
  Base_font** font_table; // indexed by font number - 1
  int font_count;         // entries of font_table
};

// The model of this process, or null outside Init_model .. Close_model.
extern MODEL_ROOT* model;

// Exported model data.
extern Container* display;               // the display's container, or null
extern RECT displayRect;                 // 0, 0, display width, display height
extern DWORD colour_or_mask;             // ORed into every converted colour; 0x70707 at rest
extern DWORD detect_time;                // tick count of Init_model
extern int remove_SAPI_cursors;          // set by the situation library
extern HANDLE DetectOSMSemaphore;        // guards the font table; made by the situation library
extern int wait_for_visible_beam;        // cleared when a caret is seen drawn

constexpr DWORD COLOUR_OR_MASK_AT_REST = 0x70707;

// Makes the empty model root; 1, or 0 when it could not be allocated.
int Init_model();
// Destroys every container and font of the model and the model itself; 1.
int Close_model();

// Scoped hold of DetectOSMSemaphore (waited for without limit; nothing to hold when the
// situation library has not made it). A fault leaves the scope without the destructor, so the
// holds are counted per thread for release_locks_left_by_fault.
// Gives back every lock of the model that this thread took and a fault left taken.
void release_locks_left_by_fault();

class FontTableLock {
 public:
  FontTableLock();
  ~FontTableLock();
  FontTableLock(const FontTableLock&) = delete;
  FontTableLock& operator=(const FontTableLock&) = delete;

 private:
  HANDLE held_;
};
