// Container: the model of one drawing surface (the display, an off-screen bitmap, a device
// bitmap). It holds the surface's objects, its characters and its caret regions; the content
// operations in content_operations.h change them as drawing arrives.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "characters.h"
#include "object_list.h"
#include "osm_list.h"

class crsr_rgn;

// Container kinds.
constexpr int CONTAINER_DISPLAY = 1;
constexpr int CONTAINER_ON_DISPLAY = 8;

constexpr DWORD CONTAINER_COLOUR_PLAIN = 0x83000000;

class Container : public OsmList {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // An empty container, first in the list held in *list.
  Container(OsmList** list, DWORD surface, int kind, int width, int height, int bits_per_pixel);
  // Destroys every object, character and caret region, the palette and the pending region.
  ~Container() override;

  // Draws nothing: the model has no debug view.
  void Display();
  // Expires the caret regions that stopped toggling; the longest time still to wait (ms).
  int init_crsr_detect(int* removed);
  // Removes the caret regions that overlap the rectangle (overlapping 1) or do not (0).
  void remove_crsrs(const RECT* rect, int overlapping);

  DWORD surface;
  int kind;
  int bits_per_pixel;
  DWORD mono_foreground;   // colours of a 1-bit source of a copy
  DWORD mono_background;
  DWORD colour_word;       // CONTAINER_COLOUR_PLAIN, or the blit colour of a keyed copy
  int width;
  int height;
  DWORD change_bits;       // gathered from the lists by Amalgamate_containers
  DWORD* palette;          // entries of a palette display, else null
  int palette_count;
  int raster_caps;
  ObjectList objects;      // solids and image pieces; no two overlap
  ObjectList overlay;      // transparent and inverting drawing on top
  ObjectList pending;      // fills not yet merged into objects
  HRGN pending_region;     // union of the first pending_united fills, null when none
  int pending_count;
  RECT* pending_rects;     // the pending fills' rectangles (normalised), in the order drawn
  int pending_room;        // rectangles pending_rects has room for
  int pending_united;      // how many of them pending_region holds
  int offset_x;            // placement of a kind 8 surface on the display
  int offset_y;
  CharacterList characters;
  crsr_rgn* carets;        // newest first
  int caret_changes;
  int last_inversion;
};

// The first container of the model with the surface identifier; null when none.
Container* find_container(DWORD surface);
// A copy of `source` first in the list held in *list: objects (as copies make them), caret
// regions and characters, no pending fills. Null when memory is out.
Container* new_Container(Container* source, OsmList** list);
// Flushes pending fills and joins changed lists of every container; 1, or 0 without a model.
int Amalgamate_containers();
// Destroys every container of the model.
void destroy_containers();
