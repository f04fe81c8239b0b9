// Pens: the colour, style and width of lines and shape outlines.
#pragma once

#include "gdi/gdi_objects.h"

namespace host::gdi {

class PenObject : public GdiObject {
 public:
  PenObject(const LOGPEN& pen, bool stock) : logical(pen), stock_(stock) {}
  DWORD object_type() const override { return OBJ_PEN; }
  bool is_stock() const override { return stock_; }
  int describe(int size, void* buffer) const override;

  bool is_null() const { return logical.lopnStyle == PS_NULL; }
  // Lines are drawn one pixel wide; wider pens draw that many parallel lines.
  int width() const { return logical.lopnWidth.x < 1 ? 1 : logical.lopnWidth.x; }

  LOGPEN logical;

 private:
  bool stock_;
};

using PenRef = std::shared_ptr<PenObject>;

}  // namespace host::gdi
