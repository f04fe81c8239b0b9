// The text and glyph pass of the shape detector and the finishing of each shape window: its
// shapes nested into a containment tree, its panels inserted, its text runs placed and the
// tiles of its pictures merged.
#pragma once

#include <windows.h>

class DETINFO;
class SHAPEINFO;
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
