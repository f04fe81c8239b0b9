// The objects of one container, newest first, indexed by their four edges: for each possible
// value of an edge a chain of the objects with that edge, newest first. The detectors find
// objects by corner, by row or column and by neighbour through the Locate_ searches; the join
// merges neighbouring objects of one kind into larger rectangles.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "model_object.h"

class Container;

// Change bits of ObjectList::change_bits; any change sets all three.
#define OBJECT_LIST_CHANGED 7u

class ObjectList {
 public:
  // An empty list for a container of the given size. Without memory for the edge buckets the
  // model's out-of-memory bit is set and the list stays without indexes.
  ObjectList(int32_t width, int32_t height, Container* container);
  // Destroys every object, then frees the buckets.
  ~ObjectList();
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  // Clears the buckets and links every object into its four chains again.
  void BuildIndexes();
  // Joins neighbouring objects that match until nothing more joins; clears the change bits.
  void Join();
  Object* GetFirst();

  // Searches; each returns the first object found or null. "after" continues behind the given
  // object in the chain walked (null starts at the bucket); "model" asks for objects that match.
  Object* Locate_object_topleft(int x, int y);
  Object* Locate_object_topleft(int x, int y, Object* after);
  Object* Locate_match_topleft(int x, int y, Object* model);
  Object* Locate_object_topright(int x, int y);
  Object* Locate_object_topright(int x, int y, Object* after);
  Object* Locate_match_topright(int x, int y, Object* model);
  Object* Locate_object_bottomleft(int x, int y);
  Object* Locate_object_bottomleft(int x, int y, Object* after);
  Object* Locate_match_bottomleft(int x, int y, Object* model);
  Object* Locate_object_bottomright(int x, int y);
  Object* Locate_object_bottomright(int x, int y, Object* after);
  Object* Locate_match_bottomright(int x, int y, Object* model);
  // Objects whose top (bottom) edge lies on row y and that cover column x.
  Object* Locate_object_top(int x, int y);
  Object* Locate_object_top(int x, int y, Object* after);
  Object* Locate_match_top(int x, int y, Object* model);
  Object* Locate_object_bottom(int x, int y);
  Object* Locate_object_bottom(int x, int y, Object* after);
  Object* Locate_match_bottom(int x, int y, Object* model);
  // Row first: objects whose left (right) edge lies on column x and that cover row y.
  Object* Locate_object_left(int y, int x);
  Object* Locate_object_left(int y, int x, Object* after);
  Object* Locate_match_left(int y, int x, Object* model);
  Object* Locate_object_right(int y, int x);
  Object* Locate_object_right(int y, int x, Object* after);
  Object* Locate_match_right(int y, int x, Object* model);
  // The nearest object of row y whose left edge lies at or left of x, column by column
  // leftward; the two-argument form does not ask that the object reach past x.
  Object* Locate_object_inside(int x, int y);
  Object* Locate_object_inside(int x, int y, Object* after);
  Object* Locate_match_inside(int x, int y, Object* model);
  // Of the objects with their top on row y and from <= left < to, the one furthest left.
  Object* Locate_first_object_range_top(int from, int to, int y);
  // The newest object that covers the point.
  Object* Locate_object(int x, int y);

  bool has_indexes() const { return left_buckets != nullptr; }
  void mark_changed() { change_bits |= OBJECT_LIST_CHANGED; }

  // Chain upkeep for an object of this list: into and out of the chains of all four edges, and
  // a new rectangle for which each edge that changes moves to the front of its new chain.
  void link_edges(Object* object);
  void unlink_edges(Object* object);
  void set_edges(Object* object, const RECT* rect);
  // List upkeep: first in the list, and out of it.
  void link_first(Object* object);
  void unlink(Object* object);

  // One allocation of (width + height + 2) x 2 pointers: left and right have width + 1
  // entries, top and bottom height + 1.
  Object** left_buckets;
  Object** right_buckets;
  Object** top_buckets;
  Object** bottom_buckets;
  Object* first;  // newest
  int32_t width;
  int32_t height;
  Container* container;
  uint32_t change_bits;
  int32_t marker_count;

 private:
  void clear_buckets();
  bool join_pass();
  // The object a pass of the join visits next; kept right when that object is destroyed.
  Object* pass_next_ = nullptr;
};

// Placement of objects, for the model's content operations.

// Adds an object to a list at a rectangle: first in the list and its chains, changed.
void add_object(ObjectList* list, Object* object, const RECT* rect);
// Unlinks and destroys an object.
void remove_object(Object* object);
// Sets an object's rectangle through set_rect, keeping the chains.
void resize_object(Object* object, const RECT* rect);
// A clone of the object at `rect` in its own list, and the object marked changed; null (and
// the out-of-memory bit) when the clone could not be made.
Object* clone_object(Object* object, const RECT* rect);
// The object's top is above the rectangle's bottom, its left left of the rectangle's right,
// and the other way round (inline: the cuts ask it of every object of a list).
inline bool object_overlaps(const Object* object, const RECT* rect) {
  return object->top < rect->bottom && object->left < rect->right && rect->top < object->bottom &&
         rect->left < object->right;
}
// Cuts `band` out of the object: the parts outside it stay (below, above, right, left; the
// first reuses the object, the others are clones); an object wholly inside is destroyed.
void cut_band(Object* object, const RECT* band);
// As cut_band, for the appliers: true when the object's rectangle equalled `rect` or `rect`
// lay wholly inside the object.
bool cut_object(Object* object, const RECT* rect);
// Splits off the parts of the object outside `rect` as clones and keeps the rest in the object.
void clip_object(Object* object, const RECT* rect);
