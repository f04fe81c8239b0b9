// The passes that ShapeDetOpen runs around its own recognisers: the focus-candidate builders
// over the model, the text and glyph shapes, the table detector and the finishing (nesting)
// of each shape window. Each part installs its operation; a missing one is skipped.
#pragma once

#include <windows.h>

class Area;
class Situation;
class WININFO;

struct SHAPE_PASSES {
  // The rectangles drawn with inverting (bit 0) and pattern-inverting (bit 1) raster
  // operations, as focus candidates. Runs whenever the handle was made, with bits 0 when no
  // window has the detector on.
  // Filled by fill_focus_shape_passes.
  void (*build_xor_candidates)(Situation* situation, DWORD bits);
  // The text runs and the glyphs of the model as shapes, after the frame pass.
  void (*find_text_shapes)();
  // The table detector for one shape window (it acts only in sheet mode 1).
  void (*table_detector)(WININFO* window);
  // Nests the window's shapes into a tree, inserts its panels, places its texts, merges its
  // graphics.
  void (*finish_window)(WININFO* window);
  // The highlight bars and colour foci, as focus candidates; runs last.
  // Filled by fill_focus_shape_passes.
  void (*build_bar_candidates)(Situation* situation);
};

// Installs the passes (null: none); the record is copied.
void set_shape_passes(const SHAPE_PASSES* passes);

// The shape detector's step of a level pass inside one area.
void shape_detect_in_area(Area* area, Situation* situation);
