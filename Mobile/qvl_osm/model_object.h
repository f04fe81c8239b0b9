// The base of every model object: a rectangle in its container's coordinates, linked into its
// object list and into the list's four edge chains. Solids, pieces of images and markers derive
// from it; two objects match only when they are of one class and that class's comparison agrees.
#pragma once

#include <windows.h>

#include <stdint.h>

class ObjectList;
class Bitmap;
class Solid;
class Marker;

// Bits of Object::flags.
enum OBJECT_FLAG : uint32_t {
  OBJECT_CHANGED = 1,     // takes part in the next join
  OBJECT_CARRIED = 0x10,  // carried over to copies and clones
};

// What Object::kind answers.
enum OBJECT_KIND {
  OBJECT_KIND_BLIT = 1,    // a piece of a drawing operation with a colour word of its own
  OBJECT_KIND_SOLID = 2,
  OBJECT_KIND_IMAGE = 3,   // a piece of an image
  OBJECT_KIND_MARKER = 4,
};

class Object {
 public:
  // An object with flags 0; with a list, it is added to it (first in the list and in the four
  // chains of its edges, changed).
  Object(const RECT* rect, ObjectList* list);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The second half of `matches`: this object compared with one of the named class.
  virtual bool equals_marker(const Marker* other) const;
  virtual bool equals_other(const Object* other) const;
  virtual bool equals_bitmap(const Bitmap* other) const;
  virtual bool equals_solid(const Solid* other) const;
  virtual bool matches(const Object* other) const = 0;
  virtual void paint(HDC dc, int mode, const POINT* origin, int scale) = 0;
  virtual void* self(void* argument) = 0;
  // A new object of the same class in `list` at `rect`; `source` is where rect's top-left
  // corner lay before the copy. Null when none could be made.
  virtual Object* copy_to(const RECT* rect, ObjectList* list, const POINT* source) = 0;
  // Unlinks the object from its edge chains and from its list.
  virtual ~Object();
  virtual void offset(LONG dx, LONG dy) = 0;
  virtual int kind() const = 0;
  // Sets the rectangle; the content moves with it.
  virtual void move_to(const RECT* rect) = 0;
  // Sets the rectangle; the content stays where it is (only differs for pieces of images).
  virtual void set_rect(const RECT* rect) = 0;
  // A new object with the same attributes at `rect` in `list`; null when none could be made.
  virtual Object* clone(const RECT* rect, ObjectList* list) = 0;

  // Relinks the object as the first (newest) of its list.
  void move_to_top();

  RECT rect() const { return RECT{left, top, right, bottom}; }
  bool is_changed() const { return (flags & OBJECT_CHANGED) != 0; }
  void mark_changed() { flags |= OBJECT_CHANGED; }

  Object* left_link;    // next object of the chain of the left-edge bucket
  Object* right_link;
  Object* top_link;
  Object* bottom_link;
  Object* next;         // toward older objects
  Object* prev;         // null for the first
  ObjectList* list;
  uint32_t flags;
  // The rectangle; change it only through move_to, set_rect and offset, which keep the chains.
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

 protected:
  // Sets the rectangle with the list's chains kept, marks the object and its list changed.
  void place(const RECT* rect);
  // Moves the rectangle with the list's chains kept.
  void shift(LONG dx, LONG dy);
  // Sets the rectangle with the list's chains kept; nothing more.
  void set_edges(const RECT* rect);
  // The flags a copy or clone starts with.
  uint32_t carried_flags() const { return flags & OBJECT_CARRIED; }
};

static_assert(sizeof(Object) == 52);
