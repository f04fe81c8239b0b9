// The stock objects of GetStockObject, made once and never deleted.
#pragma once

#include "gdi/objects/brush.h"
#include "gdi/objects/pen.h"

namespace host::gdi {

class FontObject;

std::shared_ptr<PenObject> stock_pen(int index);
std::shared_ptr<BrushObject> stock_brush(int index);
std::shared_ptr<FontObject> stock_font(int index);
// The stock object's handle; null for an index without one.
HGDIOBJ stock_handle(int index);

}  // namespace host::gdi
