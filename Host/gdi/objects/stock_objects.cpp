#include "gdi/objects/stock_objects.h"

#include <array>

#include "gdi/objects/palette.h"
#include "gdi/text/font_object.h"

namespace host::gdi {
namespace {

LOGFONTW stock_logical_font(const char16_t* face, LONG height, LONG weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
  return font;
}

GdiObjectRef make_stock(int index) {
  auto brush = [](COLORREF color, UINT style = BS_SOLID) -> GdiObjectRef {
    return std::make_shared<BrushObject>(LOGBRUSH{style, color, 0}, true);
  };
  auto pen = [](COLORREF color, UINT style = PS_SOLID) -> GdiObjectRef {
    return std::make_shared<PenObject>(LOGPEN{style, POINT{1, 0}, color}, true);
  };
  auto font = [](const char16_t* face, LONG height, LONG weight = FW_NORMAL) -> GdiObjectRef {
    return std::make_shared<FontObject>(stock_logical_font(face, height, weight), true);
  };
  switch (index) {
    case WHITE_BRUSH: return brush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(RGB(0, 0, 0));
    case NULL_BRUSH: return brush(0, BS_NULL);
    case WHITE_PEN: return pen(RGB(255, 255, 255));
    case BLACK_PEN: return pen(RGB(0, 0, 0));
    case NULL_PEN: return pen(0, PS_NULL);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return font(u"Phone Mono", 13);
    case ANSI_VAR_FONT: return font(u"Phone Sans", 13);
    // The system font, which controls and new device contexts use, is the user-interface face.
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: return font(u"Phone Sans", 14);
    case DEFAULT_PALETTE: return make_default_palette();
    default: return nullptr;
  }
}

struct StockTable {
  std::array<GdiObjectRef, STOCK_LAST + 1> objects;
  std::array<HGDIOBJ, STOCK_LAST + 1> handles{};
};

StockTable& stock() {
  static auto* table = [] {
    auto* t = new StockTable;
    for (int i = 0; i <= STOCK_LAST; ++i) {
      t->objects[i] = make_stock(i);
      if (t->objects[i]) t->handles[i] = gdi_insert(t->objects[i]);
    }
    return t;
  }();
  return *table;
}

}  // namespace

std::shared_ptr<PenObject> stock_pen(int index) {
  return std::dynamic_pointer_cast<PenObject>(stock().objects.at(index));
}

std::shared_ptr<BrushObject> stock_brush(int index) {
  return std::dynamic_pointer_cast<BrushObject>(stock().objects.at(index));
}

std::shared_ptr<FontObject> stock_font(int index) {
  return std::dynamic_pointer_cast<FontObject>(stock().objects.at(index));
}

HGDIOBJ stock_handle(int index) {
  if (index < 0 || index > STOCK_LAST) return nullptr;
  return stock().handles[index];
}

}  // namespace host::gdi

HGDIOBJ WINAPI GetStockObject(int fnObject) {
  HGDIOBJ handle = host::gdi::stock_handle(fnObject);
  if (handle == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  return handle;
}
