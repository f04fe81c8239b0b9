// Brushes: the colour that fills shapes and backgrounds. A system colour brush follows its
// system colour.
#pragma once

#include "gdi/gdi_objects.h"

namespace host::gdi {

class BrushObject : public GdiObject {
 public:
  BrushObject(const LOGBRUSH& brush, bool stock) : logical(brush), stock_(stock) {}
  DWORD object_type() const override { return OBJ_BRUSH; }
  bool is_stock() const override { return stock_; }
  int describe(int size, void* buffer) const override;

  bool is_null() const { return logical.lbStyle == BS_NULL; }
  COLORREF color() const;

  LOGBRUSH logical;
  int system_color = -1;  // the system colour index of a system colour brush

 private:
  bool stock_;
};

using BrushRef = std::shared_ptr<BrushObject>;

// The colour of a system colour index now.
COLORREF system_color(int index);

}  // namespace host::gdi
