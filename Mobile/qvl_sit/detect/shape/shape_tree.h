// The text and glyph pass of the shape detector and the finishing of each shape window: its
// shapes nested into a containment tree, its panels inserted, its text runs placed and the
// tiles of its pictures merged.
#pragma once

#include <windows.h>

#include "shape_info.h"

class ApplicProcess;
class Detect_Atlas;
class MSTRING;
class WININFO;
struct SHAPE_PASSES;

// Sets the text pass and the finishing in the record.
void fill_text_and_nesting_passes(SHAPE_PASSES* passes);

// The second recognition pass: glyph shapes from the symbol font's characters and text shapes
// from runs of the other characters, line by line over the model's characters.
void find_text_shapes();

// Nests, cleans and completes one shape window (after the table detector).
void finish_shape_window(WININFO* window);

// Arranges the children of `node` (and theirs) into a containment tree, marking the shapes
// that the relations between kinds rule out; depth 1 for a shape window's own children.
void nest_shapes(DETINFO* node, int depth);
// Deletes every shape marked removed below `node`; its children take its place.
void delete_removed_shapes(DETINFO* node);
// Puts a panel from the panel list into the window's tree.
void insert_panel_shape(WININFO* window, SHAPEINFO* panel);
// Puts a text shape of the window's text list into the window's tree, splitting it where it
// crosses a shape's edge (the parts join the text list right behind it).
void place_text_shape(WININFO* window, SHAPEINFO* text);

// The smallest record below the window, other than `except`, that holds the point; null when
// none does.
DETINFO* innermost_record_at(WININFO* window, const DETINFO* except, POINT point);

// The record as a shape; null for another detector's record.
inline SHAPEINFO* as_shape(DETINFO* record) {
  return record != nullptr && record->detector() == DETECTOR_SHAPE ? static_cast<SHAPEINFO*>(record)
                                                                     : nullptr;
}

// A text shape in no tree holding `text` at the rectangle, with the map and a counted use of
// the process entry (null: none). Null when memory is out; the text stays the caller's then.
SHAPEINFO* new_text_shape(MSTRING* text, const RECT& rect, Detect_Atlas* map, ApplicProcess* process,
                          DWORD map_count);
