// The shape detector: finds the controls that applications draw straight onto their windows
// (buttons, frames, tab controls, panels, arrows, pictures) in the off-screen model and keeps
// them as shape records, one tree per top-level window (a shape window). It runs once per
// detection cycle, on the detection thread only, so its work state is one static record.
#pragma once

#include <windows.h>

#include <sys_colours.h>

#include "list2.h"
#include "list3.h"
#include "location.h"

class Area;
class CharacterList;
class Detect_Atlas;
class ObjectList;
class SHAPEINFO;
class Situation;
class WININFO;
struct DAC;

// One list of focus candidates that the detector collects for the focus rules.
struct SHAPE_CANDIDATES {
  LIST3 list = {nullptr, nullptr};
  Area* last_area = nullptr;
};

// The detector's record of one situation, from ShapeDetOpen to ShapeDetClose.
struct SHAPEHANDLE : public List2 {
  // Appended to the list of every handle.
  SHAPEHANDLE();
  // Deletes every candidate, frees both locations' regions and leaves the list; the root copy
  // is deleted by ShapeDetClose.
  ~SHAPEHANDLE() override;
  SHAPEHANDLE(const SHAPEHANDLE&) = delete;
  SHAPEHANDLE& operator=(const SHAPEHANDLE&) = delete;

  WININFO* root = nullptr;  // the copy of the situation's root record; its children are the shape windows
  SHAPE_CANDIDATES contour;
  SHAPE_CANDIDATES invert;
  SHAPE_CANDIDATES beam;
  SHAPE_CANDIDATES colour;
  SHAPE_CANDIDATES floating;
  location inverted = {};          // drawn with an inverting raster operation
  location pattern_inverted = {};  // drawn with a pattern-inverting one
};

// Every handle that exists, oldest first.
extern List2* shape_handles_head;
extern List2* shape_handles_tail;

// The side lists of a shape window (its WININFO::side_lists), linked through side_next.
enum SHAPE_SIDE_LIST { SIDE_TEXTS = 0, SIDE_PANELS = 1, SIDE_GRAPHICS = 2 };
SHAPEINFO* side_list(const WININFO* window, SHAPE_SIDE_LIST which);

// The colours the recognisers compare with, taken from `sysc` when a pass starts.
struct SHAPE_COLOURS {
  DWORD black, white, shadow, dark_shadow, highlight, light, face, frame, selection,
      selection_text, grey_text, window_text;
};

// The detector's work state for the pass that runs.
struct SHAPE_DETECTOR_STATE {
  ObjectList* objects = nullptr;
  CharacterList* characters = nullptr;
  Situation* situation = nullptr;
  SHAPEHANDLE* handle = nullptr;
  WININFO* window = nullptr;  // the current shape window; the root lets add_shape choose
  RECT window_rect = {};
  DWORD shapes_added = 0;     // reset by a recogniser to tell whether it made a shape
  SHAPE_COLOURS colours = {};
};
extern SHAPE_DETECTOR_STATE shape_state;

// The map whose detector settings apply to windows of `map`: followed up the base chain while
// the map takes its settings from its base (base_flags bit 1). Null for null.
const Detect_Atlas* map_in_force(const Detect_Atlas* map);
// The settings in force for a window of the map (the default record without a map).
const DAC& shape_settings(const Detect_Atlas* map);
// The detector runs for windows of the map (flags bit 0 of the settings in force).
bool shape_detector_on(const Detect_Atlas* map);

// Runs the shape detector for the situation; `colours` (may be null) replaces `sysc`.
void ShapeDetOpen(Situation* situation, SYS_COLOURS* colours);
// Deletes the situation's shape handle with its shape tree; nothing when there is none.
void ShapeDetClose(Situation* situation);

// Adds a shape of the kind at `rect` to the shape window that holds it, with the states
// (button, selected, symbol) and the point (null: none); null when refused.
SHAPEINFO* add_shape(const RECT* rect, DWORD kind, BYTE button, BYTE selected, BYTE symbol,
                     const POINT* point);

// The graphics-learning switch, asked once at every ShapeDetOpen: the answer of the installed
// question (null: the library's default, 0).
void set_graphics_learning_question(int (*question)());
extern int shape_graphics_learning;

// The first recognition pass over the model's objects (frames, controls, symbols, pictures).
void find_3d_frames();

// Marks the system colours changed: the next ShapeDetOpen without a colour set reads them again.
void mark_shape_colours_changed();
// Gives the detection thread the shape detector over a snapshot and the colour change.
void install_shape_detector_links();

// Installs ShapeDetOpen, the level pass's shape step and the close into the pipeline's stages.
struct DETECTION_STAGES;
void fill_shape_stages(DETECTION_STAGES* stages);
