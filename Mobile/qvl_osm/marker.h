// A rectangle that the situation library places in a list to remember what it found. Markers
// never match anything, so they never join.
#pragma once

#include "model_object.h"

class Marker : public Object {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // A marker at `rect` that records `made_at` as the rectangle it was made with; raises the
  // list's marker count.
  Marker(const RECT* rect, ObjectList* list, int32_t type, uint32_t value, const RECT* made_at);
  // Also lowers the list's marker count.
  ~Marker() override;

  bool matches(const Object* other) const override;
  void paint(HDC dc, int mode, const POINT* origin, int scale) override;
  void* self(void* argument) override;
  // Null once any container has been copied (model_container_copied).
  Object* copy_to(const RECT* rect, ObjectList* list, const POINT* source) override;
  void offset(LONG dx, LONG dy) override;
  int kind() const override;
  void move_to(const RECT* rect) override;
  void set_rect(const RECT* rect) override;
  Object* clone(const RECT* rect, ObjectList* list) override;

  int32_t type;
  uint32_t value;
  RECT made_at;
};

static_assert(sizeof(Marker) == 76);

// Set by the container copy before it copies, and never cleared: from then on markers are not
// copied.
extern bool model_container_copied;

// Makes a marker at `rect` and adds it to the list; null when there is no list or no memory.
Marker* new_Marker(const RECT* rect, int32_t type, uint32_t value, ObjectList* list);
