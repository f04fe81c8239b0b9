// A piece of an image, or of a drawing operation that carries a colour word of its own. The
// image record is shared by all pieces of one drawn image.
#pragma once

#include "base_bitmap.h"
#include "model_object.h"

// The colour word of a piece of an image.
#define BITMAP_IMAGE_COLOUR 0x86000000u
// The raster operation of the image that represents a whole surface.
#define BITMAP_SURFACE_ROP 0xAAu

class Bitmap : public Object {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // The piece refers to `image` (which may be null) and raises its use count. (source_x,
  // source_y) is where the image's origin lies in container coordinates.
  Bitmap(const RECT* rect, ObjectList* list, Base_bitmap* image, int32_t source_x,
         int32_t source_y, uint32_t colour, uint32_t rop);
  // Also lowers the image's use count, freeing it at 0.
  ~Bitmap() override;

  bool equals_bitmap(const Bitmap* other) const override;
  bool matches(const Object* other) const override;
  void paint(HDC dc, int mode, const POINT* origin, int scale) override;
  void* self(void* argument) override;
  Object* copy_to(const RECT* rect, ObjectList* list, const POINT* source) override;
  void offset(LONG dx, LONG dy) override;
  int kind() const override;
  void move_to(const RECT* rect) override;
  void set_rect(const RECT* rect) override;
  Object* clone(const RECT* rect, ObjectList* list) override;

  Base_bitmap* image;
  int32_t source_x;
  int32_t source_y;
  uint32_t colour;  // BITMAP_IMAGE_COLOUR, or the operation's colour word
  uint32_t rop;     // the raster-operation byte of the drawing
};

static_assert(sizeof(Bitmap) == 72);
