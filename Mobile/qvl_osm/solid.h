// A filled rectangle of one colour.
#pragma once

#include "model_object.h"

// The colour word of a solid drawn without a colour.
#define SOLID_NO_COLOUR 0xFE000000u

class Solid : public Object {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // colour: the low 24 bits in the model's colour form, the top byte the drawing's kind.
  Solid(const RECT* rect, ObjectList* list, uint32_t colour);

  bool equals_solid(const Solid* other) const override;
  bool matches(const Object* other) const override;
  void paint(HDC dc, int mode, const POINT* origin, int scale) override;
  void* self(void* argument) override;
  Object* copy_to(const RECT* rect, ObjectList* list, const POINT* source) override;
  void offset(LONG dx, LONG dy) override;
  int kind() const override;
  void move_to(const RECT* rect) override;
  void set_rect(const RECT* rect) override;
  Object* clone(const RECT* rect, ObjectList* list) override;

  uint32_t colour;
};

static_assert(sizeof(Solid) == 56);
